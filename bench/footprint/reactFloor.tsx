// The floor of a React page: a root like the app's, showing one line of text. Measured beside
// the blank page, it tells what React itself costs in the web process.
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <div>Not found</div>
  </StrictMode>,
);

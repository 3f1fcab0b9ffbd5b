import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./shell/App";
import "./shell/app.css";

const overlay = new URLSearchParams(window.location.search).get("window") === "overlay";
if (overlay) document.documentElement.classList.add("overlay-window");

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App overlay={overlay} />
  </StrictMode>,
);

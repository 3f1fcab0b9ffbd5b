// Builds bench/footprint/reactFloor.tsx into one script that the floor program runs in its blank
// page (`floor --tuned --script=FILE`).
import react from "@vitejs/plugin-react";
import { defineConfig } from "vite";

export default defineConfig({
  plugins: [react()],
  define: { "process.env.NODE_ENV": JSON.stringify("production") },
  logLevel: "warn",
  build: {
    outDir: "build/bench/react-floor",
    emptyOutDir: true,
    lib: {
      entry: "bench/footprint/reactFloor.tsx",
      formats: ["iife"],
      name: "reactFloor",
      fileName: () => "react-floor.js",
    },
  },
});

import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

export default defineConfig({
  root: "web",
  base: "/",
  plugins: [react()],
  server: { port: 1420, strictPort: true },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    target: "es2022",
  },
  test: {
    root: ".",
    include: ["web/**/*.test.{ts,tsx}", "tools/**/*.test.ts", "tests/web/**/*.test.{ts,tsx}"],
    exclude: ["node_modules", "web/dist", "build", "tests/e2e"],
    environment: "node",
    benchmark: { include: ["bench/**/*.bench.ts"] },
  },
});

// The same page as reactFloor.config.ts, with React's names served by Preact's compatibility
// layer: the floor of a Preact page beside the React one (`floor --tuned --script=FILE`).
import { defineConfig, mergeConfig } from "vite";
import reactFloor from "./reactFloor.config.ts";

export default mergeConfig(
  reactFloor,
  defineConfig({
    resolve: {
      alias: [
        { find: /^react-dom\/client$/, replacement: "preact/compat/client" },
        { find: /^react-dom$/, replacement: "preact/compat" },
        { find: /^react\/jsx-runtime$/, replacement: "preact/jsx-runtime" },
        { find: /^react$/, replacement: "preact/compat" },
      ],
    },
    build: {
      outDir: "build/bench/preact-floor",
      lib: { name: "preactFloor", fileName: () => "preact-floor.js" },
    },
  }),
);

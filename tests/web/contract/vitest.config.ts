// The contract between host and page: what the host's own code writes (`host_protocol`, run by
// `make test-contract`) read with the page's declaration. DRAVINE_HOST_PROTOCOL names the file.
import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    root: ".",
    include: ["tests/web/contract/**/*.contract.ts"],
    environment: "node",
  },
});

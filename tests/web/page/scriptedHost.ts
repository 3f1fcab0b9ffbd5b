// A script interface of our own for the page, run inside the browser before the page starts:
// commands answer from a table, events are sent by the test, window operations are recorded.
export interface ScriptedHostSetup {
  answers: Record<string, unknown>;
  maximized?: boolean;
  /** What `scaleFactor` answers; 1 unless given. */
  scaleFactor?: number;
}

/** The init script that installs the scripted host with the given answers. */
export function scriptedHost(setup: ScriptedHostSetup): string {
  return `(${install.toString()})(${JSON.stringify(setup)});`;
}

// Runs in the page: no closures over test code.
function install(setup: ScriptedHostSetup): void {
  type Handler = (e: { payload: unknown }) => void;
  const handlers = new Map<string, Set<Handler>>();
  const calls: { kind: string; name: string; args?: unknown }[] = [];
  let maximized = setup.maximized ?? false;
  const listen = (event: string, handler: Handler) => {
    const set = handlers.get(event) ?? new Set<Handler>();
    set.add(handler);
    handlers.set(event, set);
    return Promise.resolve(() => void set.delete(handler));
  };
  const emit = (event: string, payload: unknown) => {
    for (const handler of handlers.get(event) ?? []) handler({ payload });
  };
  const windowOp =
    (name: string, result: unknown = null) =>
    (...args: unknown[]) => {
      calls.push({ kind: "window", name, args });
      return Promise.resolve(result);
    };
  Object.defineProperty(window, "__DRAVINE__", {
    value: {
      invoke(command: string, args: unknown) {
        calls.push({ kind: "invoke", name: command, args });
        if (command in setup.answers)
          return Promise.resolve(structuredClone(setup.answers[command]));
        return Promise.reject("unknown command");
      },
      listen,
      window: {
        minimize: windowOp("minimize"),
        toggleMaximize() {
          calls.push({ kind: "window", name: "toggleMaximize" });
          maximized = !maximized;
          emit("window://resized", { width: 1100, height: 720 });
          return Promise.resolve(null);
        },
        close: windowOp("close"),
        isMaximized: () => Promise.resolve(maximized),
        onResized: (handler: Handler) => listen("window://resized", handler),
        setSize: windowOp("setSize"),
        setPosition: windowOp("setPosition"),
        onMoved: (handler: Handler) => listen("window://moved", handler),
        scaleFactor: windowOp("scaleFactor", setup.scaleFactor ?? 1),
        startDragging: windowOp("startDragging"),
      },
    },
  });
  Object.defineProperty(window, "__TEST_HOST__", { value: { emit, calls } });
}

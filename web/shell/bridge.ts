// The page's only way to the host, typed by the protocol's declaration. Outside the host (a
// plain browser) it is in preview mode.
import { previewInvoke } from "./preview/host";
import type {
  CommandAnswer,
  CommandArgs,
  CommandName,
  EventName,
  EventPayload,
  WINDOW_OPERATIONS,
} from "./protocol";

export type Unlisten = () => void;
export interface HostEvent<T> {
  payload: T;
}

interface HostWindow {
  minimize(): Promise<null>;
  toggleMaximize(): Promise<null>;
  close(): Promise<null>;
  isMaximized(): Promise<boolean>;
  onResized(handler: (e: HostEvent<EventPayload<"window://resized">>) => void): Promise<Unlisten>;
  setSize(width: number, height: number): Promise<null>;
  setPosition(x: number, y: number): Promise<null>;
  onMoved(handler: (e: HostEvent<EventPayload<"window://moved">>) => void): Promise<Unlisten>;
  scaleFactor(): Promise<number>;
  startDragging(): Promise<null>;
}

// The interface offers exactly the declared window operations: the type check fails otherwise.
type Same<A, B> = [A] extends [B] ? ([B] extends [A] ? true : false) : false;
type Holds<T extends true> = T;
export type WindowOperationsDeclared = Holds<
  Same<keyof HostWindow, (typeof WINDOW_OPERATIONS)[number]>
>;

interface HostInterface {
  invoke(command: string, args: object): Promise<unknown>;
  listen(event: string, handler: (e: HostEvent<unknown>) => void): Promise<Unlisten>;
  window: HostWindow;
}

declare global {
  interface Window {
    __DRAVINE__?: HostInterface;
  }
}

function host(): HostInterface | undefined {
  return typeof window === "undefined" ? undefined : window.__DRAVINE__;
}

export function isPreview(): boolean {
  return host() === undefined;
}

// A command without arguments may be called without them.
type ArgsOf<C extends CommandName> =
  Record<string, never> extends CommandArgs<C> ? [args?: CommandArgs<C>] : [args: CommandArgs<C>];

export type Invoke = <C extends CommandName>(
  command: C,
  ...args: ArgsOf<C>
) => Promise<CommandAnswer<C>>;
export type Listen = <E extends EventName>(
  event: E,
  handler: (e: HostEvent<EventPayload<E>>) => void,
) => Promise<Unlisten>;

// Rejects with the host's error text (a refusal code such as "noClient" or a description).
// In preview mode the views' actions are answered by the page itself. Views call the typed
// commands of `commands.ts`; the state sources take this as a dependency.
export const invoke: Invoke = (command, ...[args]) => {
  const h = host();
  const given = args ?? {};
  if (!h) return previewInvoke(command, given) as Promise<CommandAnswer<typeof command>>;
  return h.invoke(command, given) as Promise<CommandAnswer<typeof command>>;
};

export const listen: Listen = (event, handler) => {
  const h = host();
  if (!h) return Promise.resolve(() => {});
  return h.listen(event, handler as (e: HostEvent<unknown>) => void);
};

// Window operations of the current window; in preview mode they do nothing.
export const currentWindow = {
  minimize: () => host()?.window.minimize(),
  toggleMaximize: () => host()?.window.toggleMaximize(),
  close: () => host()?.window.close(),
  isMaximized: async () => (await host()?.window.isMaximized()) ?? false,
  onResized: (handler: (e: HostEvent<{ width: number; height: number }>) => void) =>
    host()?.window.onResized(handler) ?? Promise.resolve<Unlisten>(() => {}),
  setSize: (width: number, height: number) => host()?.window.setSize(width, height),
  setPosition: (x: number, y: number) => host()?.window.setPosition(x, y),
  onMoved: (handler: (e: HostEvent<{ x: number; y: number }>) => void) =>
    host()?.window.onMoved(handler) ?? Promise.resolve<Unlisten>(() => {}),
  scaleFactor: async () => (await host()?.window.scaleFactor()) ?? 1,
};

#include "shell/shell.h"

namespace dravine::shell {

// Defines window.__DRAVINE__ before any page script runs. Answers come back as JSON text;
// a failed command rejects with the host's error text itself.
static constexpr char kSource[] = R"js((function () {
  'use strict';
  // WebKit answers a message itself; WebView2 answers with a message of its own, by number.
  function webView2Channel(webview) {
    var pending = new Map();
    var nextMessage = 1;
    webview.addEventListener('message', function (e) {
      var m = e.data;
      var waiting = m && typeof m.reply === 'number' && pending.get(m.reply);
      if (!waiting) return;
      pending.delete(m.reply);
      if (m.ok) waiting.resolve(m.value); else waiting.reject(new Error(String(m.error)));
    });
    return {
      postMessage: function (text) {
        return new Promise(function (resolve, reject) {
          var id = nextMessage++;
          pending.set(id, { resolve: resolve, reject: reject });
          webview.postMessage({ id: id, text: text });
        });
      }
    };
  }
  var handlers = window.webkit && window.webkit.messageHandlers;
  var webview = window.chrome && window.chrome.webview;
  if (window.__DRAVINE__ || !((handlers && handlers.dravine) || webview)) return;
  var channel = handlers && handlers.dravine ? handlers.dravine : webView2Channel(webview);
  var listeners = new Map();
  var nextId = 1;
  function send(message) {
    return channel.postMessage(JSON.stringify(message)).then(
      function (text) { return JSON.parse(text); },
      function (error) {
        throw (error && typeof error.message === 'string') ? error.message : String(error);
      });
  }
  function listen(event, handler) {
    if (typeof handler !== 'function') return Promise.reject('listen: the handler is not a function');
    var id = nextId++;
    var set = listeners.get(event);
    if (!set) { set = new Map(); listeners.set(event, set); }
    set.set(id, handler);
    return Promise.resolve(function unlisten() {
      var current = listeners.get(event);
      if (current) current.delete(id);
    });
  }
  function emit(event, payload) {
    var set = listeners.get(event);
    if (!set) return;
    Array.from(set.values()).forEach(function (handler) {
      try { handler({ event: event, payload: payload }); } catch (e) { console.error(e); }
    });
  }
  function windowOp(op, extra) {
    var message = { kind: 'window', op: op };
    if (extra) Object.keys(extra).forEach(function (k) { message[k] = extra[k]; });
    return send(message);
  }
  var api = Object.freeze({
    invoke: function (command, args) {
      return send({ kind: 'invoke', command: String(command), args: args === undefined ? {} : args });
    },
    listen: listen,
    window: Object.freeze({
      minimize: function () { return windowOp('minimize'); },
      toggleMaximize: function () { return windowOp('toggleMaximize'); },
      close: function () { return windowOp('close'); },
      isMaximized: function () { return windowOp('isMaximized'); },
      // Sizes and positions that the host reports are physical pixels; those it is given, logical.
      onResized: function (handler) { return listen('window://resized', handler); },
      setSize: function (width, height) { return windowOp('setSize', { width: width, height: height }); },
      setPosition: function (x, y) { return windowOp('setPosition', { x: x, y: y }); },
      onMoved: function (handler) { return listen('window://moved', handler); },
      scaleFactor: function () { return windowOp('scaleFactor'); },
      startDragging: function () { return windowOp('startDragging'); }
    })
  });
  Object.defineProperty(window, '__DRAVINE_EMIT__', { value: emit });
  Object.defineProperty(window, '__DRAVINE__', { value: api });
  // Elements marked data-drag-region move the frameless window; a double click maximizes.
  document.addEventListener('mousedown', function (e) {
    if (e.button !== 0 || !(e.target instanceof Element)) return;
    if (!e.target.closest('[data-drag-region]')) return;
    if (e.target.closest('button, a, input, select, textarea, [data-no-drag]')) return;
    e.preventDefault();
    if (e.detail === 2) windowOp('toggleMaximize'); else windowOp('startDragging');
  }, true);
})();)js";

std::string_view scriptInterfaceSource() { return kSource; }

void routeMessage(const Json &message, const std::string &window, const WindowOpHandler &windowOp,
                  const InvokeHandler &invoke, const Reply &done) {
  const std::string kind = message["kind"].get<std::string>();
  if (kind == "window") {
    windowOp(message, done);
    return;
  }
  if (kind != "invoke" || !message.contains("command") || !message["command"].is_string()) {
    done(fail(ErrorKind::InvalidRequest, {"malformed message"}));
    return;
  }
  if (!invoke) {
    done(fail(ErrorKind::Internal, {"no commands are registered"}));
    return;
  }
  const Json &args = message.contains("args") ? message["args"] : Json(nullptr);
  invoke(window, message["command"].get<std::string>(), dumpJson(args), done);
}

} // namespace dravine::shell

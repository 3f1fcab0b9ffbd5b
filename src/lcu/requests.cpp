#include "lcu/requests.h"

#include <nlohmann/json.hpp>

#include "common/utf8.h"

namespace dravine::lcu {

namespace asio = boost::asio;

namespace {

net::HttpRequest makeRequest(const LcuClient &client, std::string method, const std::string &path) {
  net::HttpRequest request;
  request.method = std::move(method);
  request.url = "https://127.0.0.1:" + std::to_string(client.credentials.port) + path;
  request.headers.emplace_back("Authorization", authorizationValue(client.credentials.password));
  return request;
}

std::string statusText(const net::HttpResponse &response) {
  std::string text = std::to_string(response.status);
  std::string_view reason = net::standardReasonPhrase(response.status);
  if (reason.empty()) reason = response.reason;
  if (!reason.empty()) text.append(" ").append(reason);
  return text;
}

} // namespace

asio::awaitable<Result<Json>> lcuGet(const LcuClient &client, std::string path) {
  auto response = co_await client.http.request(makeRequest(client, "GET", path));
  if (!response) co_return fail(std::move(response.error()).within(path));
  const net::HttpResponse &answer = response.value();
  if (answer.status < 200 || answer.status >= 300)
    co_return fail(answer.status == 404 ? ErrorKind::NotFound : ErrorKind::Status,
                   {path, "HTTP " + statusText(answer)});
  Result<Json> value = parseJson(answer.body);
  if (!value) co_return fail(std::move(value.error()).within(path));
  co_return std::move(*value);
}

asio::awaitable<Result<Json>> lcuSend(const LcuClient &client, std::string method, std::string path,
                                      std::optional<Json> body) {
  net::HttpRequest request = makeRequest(client, std::move(method), path);
  if (body) {
    // What the host sends to the client has its members in alphabetical order.
    nlohmann::json sorted = *body;
    request.body = sorted.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    request.headers.emplace_back("Content-Type", "application/json");
  }
  auto response = co_await client.http.request(std::move(request));
  if (!response) co_return fail(std::move(response.error()).within(path));
  const net::HttpResponse &answer = response.value();
  if (answer.status < 200 || answer.status >= 300)
    co_return fail(answer.status == 404 ? ErrorKind::NotFound : ErrorKind::Status,
                   {path, "HTTP " + statusText(answer) + " " + firstCharacters(answer.body, 200)});
  // The client answers many changes with an empty 204.
  Result<Json> value = parseJson(answer.body);
  co_return value ? std::move(*value) : Json(nullptr);
}

asio::awaitable<Result<std::optional<std::string>>> readGameflowPhase(const LcuClient &client) {
  Result<Json> answer = co_await lcuGet(client, "/lol-gameflow/v1/gameflow-phase");
  if (!answer && answer.error().kind != ErrorKind::NotFound) co_return fail(answer.error());
  if (answer && answer->is_string())
    co_return std::optional<std::string>(answer->get<std::string>());
  co_return std::optional<std::string>();
}

} // namespace dravine::lcu

#include "admin/site/remote_pictures.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "host/settings.h"
#include "platform/http_client.h"
#include "platform/regex.h"
#include "platform/text.h"

namespace kestrune {
namespace {

// What was copied, as the editor takes it: every entry of each list follows a "|".
struct CopiedFiles {
  std::string client_names;
  std::string saved_names;
  std::string saved_urls;
};

Regex RemotePicturePattern(const std::string& extensions) {
  return Regex(R"(https?://(?:[\w-]+\.)+(?:net|com|cn|org|cc|tv|\d{1,3})[^\s"'>]*/[^\s"'>]+\.(?:)" +
               extensions + ")");
}

// Fetches pictures on helper threads, a few at a time and all within one deadline, while the
// caller takes the answers in the order of the requests, so that a page naming many stalled sites
// holds the save only so long. It keeps no more answers than it fetches at once.
class PictureFetches {
 public:
  static constexpr std::size_t kAtOnce = 8;

  PictureFetches(HttpClient& http, std::vector<FetchRequest> requests,
                 std::chrono::steady_clock::time_point deadline);
  ~PictureFetches() { Stop(); }  // the fetches under way end by the deadline

  // The answer to request `number`, once it has come; empty after the deadline. Each is taken
  // once, from the first to the last.
  FetchResult Take(std::size_t number);

 private:
  void FetchInTurn();
  FetchResult Fetch(const FetchRequest& request) const;
  void Stop();

  HttpClient& http_;
  const std::vector<FetchRequest> requests_;
  const std::chrono::steady_clock::time_point deadline_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;   // the first request not yet started
  std::size_t taken_ = 0;  // the answers handed on
  std::vector<std::optional<FetchResult>> answers_;
  std::vector<std::jthread> helpers_;  // last, so they are joined first
};

PictureFetches::PictureFetches(HttpClient& http, std::vector<FetchRequest> requests,
                               std::chrono::steady_clock::time_point deadline)
    : http_(http), requests_(std::move(requests)), deadline_(deadline), answers_(requests_.size()) {
  try {
    for (std::size_t i = 0; i < std::min(kAtOnce, requests_.size()); ++i) {
      helpers_.emplace_back([this] { FetchInTurn(); });
    }
  } catch (...) {
    Stop();
    throw;
  }
}

FetchResult PictureFetches::Take(std::size_t number) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return answers_[number].has_value(); });
  FetchResult answer = std::move(*answers_[number]);
  answers_[number].reset();
  taken_ = std::max(taken_, number + 1);
  changed_.notify_all();
  return answer;
}

void PictureFetches::FetchInTurn() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return next_ == requests_.size() || next_ < taken_ + kAtOnce; });
    if (next_ == requests_.size()) return;
    const std::size_t number = next_++;
    lock.unlock();
    FetchResult answer = Fetch(requests_[number]);
    lock.lock();
    answers_[number] = std::move(answer);
    changed_.notify_all();
  }
}

FetchResult PictureFetches::Fetch(const FetchRequest& request) const {
  const auto left = std::chrono::duration_cast<std::chrono::seconds>(
      deadline_ - std::chrono::steady_clock::now());
  if (left < std::chrono::seconds(1)) return {.error = "no time was left"};
  FetchRequest limited = request;
  limited.timeout = std::min(request.timeout, left);
  try {
    return http_.Fetch(limited);
  } catch (const std::exception& failure) {  // on a helper thread, it would end the server
    return {.error = failure.what()};
  }
}

// Starts nothing more; a request not started stays without an answer.
void PictureFetches::Stop() {
  const std::lock_guard lock(mutex_);
  next_ = requests_.size();
  changed_.notify_all();
}

// Each remote address once, in the order of the text, by its lower-case form.
struct RemoteAddresses {
  std::vector<std::string> written;
  std::map<std::string, std::size_t> numbers;
};

RemoteAddresses FindRemoteAddresses(const Regex& pattern, const std::string& html) {
  RemoteAddresses found;
  for (const RegexMatch& address : pattern.FindAll(html)) {
    if (found.numbers.try_emplace(ToLower(address.value), found.written.size()).second) {
      found.written.emplace_back(address.value);
    }
  }
  return found;
}

// All of one copy comes within twice the time that one fetch may take; an address whose turn
// comes later stays remote.
constexpr int kBudgetInFetches = 2;

// One pass over whole addresses, so that a.jpg is never replaced inside a.jpg.gif. The copies are
// stored in the order of the text, whenever their pictures came.
std::string SaveRemoteImages(RequestContext& ctx, const FileRule& rule, const EditorFolder& folder,
                             const std::string& html, CopiedFiles& copied) {
  const Regex pattern = RemotePicturePattern(rule.extensions);
  const RemoteAddresses addresses = FindRemoteAddresses(pattern, html);
  std::vector<FetchRequest> requests;
  for (const std::string& address : addresses.written) {
    requests.push_back({.url = ReplaceAll(address, "&amp;", "&"),
                        .max_bytes = static_cast<std::size_t>(rule.limit_kb) * 1024});
  }
  const auto budget = std::chrono::seconds(ctx.server.settings.fetch_seconds) * kBudgetInFetches;
  PictureFetches fetches(ctx.http(), std::move(requests),
                         std::chrono::steady_clock::now() + budget);

  std::map<std::size_t, std::optional<std::string>> names;  // by the address's number
  return pattern.ReplaceEach(html, [&](const RegexMatch& address) {
    const std::size_t number = addresses.numbers.at(ToLower(address.value));
    const auto [entry, is_new] = names.try_emplace(number);
    std::optional<std::string>& name = entry->second;
    if (is_new) {
      const FetchResult answer = fetches.Take(number);
      if (answer.ok()) name = folder.Store(answer.body, AfterLast(address.value, '.'));
    }
    if (is_new && name) {
      copied.client_names += "|" + AfterLast(address.value, '/');
      copied.saved_names += "|" + *name;
      copied.saved_urls += "|" + folder.UrlOf(*name);
    }
    return name ? folder.UrlOf(*name) : std::string(address.value);
  });
}

}  // namespace

void CaptureRemoteImages(RequestContext& ctx, const FileRule& rule, const EditorFolder& folder) {
  std::string html = Join(ctx.request.form().All("Scrivelane_UploadText"), "");
  CopiedFiles copied;
  if (!rule.extensions.empty()) html = SaveRemoteImages(ctx, rule, folder, html, copied);

  ctx.Write(
      "<HTML><HEAD><TITLE>Scrivelane</TITLE>"
      "<meta http-equiv='Content-Type' content='text/html; charset=gb2312'></head><body>"
      "<input type=hidden id=UploadText value=\"{}\"></body></html>"
      "<script language=javascript>parent.setHTML(UploadText.value);"
      "try{parent.addUploadFile('{}', '{}', '{}');} catch(e){} parent.remoteUploadOK();</script>",
      html, InScript(copied.client_names), InScript(copied.saved_names),
      InScript(copied.saved_urls), "{}");
}

}  // namespace kestrune

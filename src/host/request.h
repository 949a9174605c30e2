#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/http_message.h"

namespace kestrune {

struct PublicAddress;

// The decoded fields of a query string or a form. Names ignore letter case.
class FieldList {
 public:
  // Reads "a=1&b=2" in code page 936. Throws BadRequest for bytes that are no such text.
  static FieldList Parse(std::string_view encoded);

  void Add(std::string name, std::string value);

  bool Has(std::string_view name) const;
  std::string Get(std::string_view name) const;  // repeated fields joined with ", "
  std::vector<std::string> All(std::string_view name) const;

  // Names and values in the order sent.
  auto begin() const { return fields_.begin(); }
  auto end() const { return fields_.end(); }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

// While one lives, every name that a FieldList is asked for on its thread is noted, in lower case.
// Tests use it to learn which fields a page reads. One at a time per thread.
class FieldNameRecorder {
 public:
  FieldNameRecorder();
  ~FieldNameRecorder();
  FieldNameRecorder(const FieldNameRecorder&) = delete;
  FieldNameRecorder& operator=(const FieldNameRecorder&) = delete;

  const std::set<std::string>& names() const { return names_; }

  // Notes the name with this thread's recorder, if there is one.
  static void Note(std::string_view name);

 private:
  std::set<std::string> names_;
};

// What a page can know of its request. An absent value reads as empty text.
class Request {
 public:
  // Keeps references to `http` and `address`. Throws BadRequest.
  Request(const HttpRequest& http, std::string script_name, const PublicAddress& address);

  // From the query string when it has the name, else from the form.
  std::string Item(std::string_view name) const { return Holder(name).Get(name); }
  std::vector<std::string> Items(std::string_view name) const { return Holder(name).All(name); }

  std::string QueryString(std::string_view name) const { return query_.Get(name); }
  std::string Form(std::string_view name) const { return form_.Get(name); }
  const FieldList& query() const { return query_; }
  const FieldList& form() const { return form_; }

  std::string Cookie(std::string_view name) const;

  // SCRIPT_NAME, SERVER_NAME, SERVER_PORT, SERVER_PROTOCOL, SERVER_SOFTWARE, REQUEST_METHOD,
  // REMOTE_ADDR, LOCAL_ADDR, NUMBER_OF_PROCESSORS, OS, and HTTP_ with a header's name.
  std::string ServerVariable(std::string_view name) const;

  // What a proxy says the visitor's address is, else the peer's. Outside text either way.
  std::string ClientAddress() const;

  // Whether a page of another site caused this request.
  bool IsForeign() const;

  // Whether the visitor did not ask for this request themselves: another site caused it, or a page
  // fetched it as a picture, style, script, font, media or embedded object. Stored HTML can name
  // any address of the shop in such a place.
  bool IsUnbidden() const;

  // The undecoded message, with its raw body.
  const HttpRequest& http() const { return http_; }

 private:
  const FieldList& Holder(std::string_view name) const { return query_.Has(name) ? query_ : form_; }

  const HttpRequest& http_;
  const std::string script_name_;
  const PublicAddress& address_;
  FieldList query_;
  FieldList form_;
};

}  // namespace kestrune

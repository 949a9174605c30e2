#pragma once

#include <string>

#include "core/request_context.h"

namespace kestrune {

// The search by name and class that the product list and the product picker share.
class ProductSearch {
 public:
  explicit ProductSearch(RequestContext& ctx);

  Html Inputs() const;
  SqlText Condition() const;

  // The address with the search values added.
  std::string AddTo(std::string_view url) const;

 private:
  Database& db_;
  const std::string title_;
  const std::string class_id_;
};

}  // namespace kestrune

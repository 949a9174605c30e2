// Form controls of the console. Where one takes `attributes`, they go into its tag as they are:
// Markup(" onclick='checkRelative(1)'").
#pragma once

#include <string_view>

#include "core/select_box.h"
#include "platform/html.h"

namespace kestrune {

// A `max_length` of 0 sets no limit.
Html TextInput(std::string_view name, const Value& value, int size, int max_length = 0,
               const Html& attributes = {});

// Always empty: a stored secret never goes into a page.
Html PasswordInput(std::string_view name, int size, int max_length = 0);

Html HiddenInput(std::string_view name, const Value& value);
Html TextArea(std::string_view name, std::string_view text, int columns, int rows,
              const Html& attributes = {});

Html CheckBox(std::string_view name, const Value& value, bool checked, const Html& caption = {},
              const Html& attributes = {});
Html RadioButtons(std::string_view name, const Options& options, const Value& selected,
                  const Html& attributes = {});

Html SubmitButton(std::string_view caption = "提 交", std::string_view name = "btnOk");
Html ResetButton(std::string_view caption, std::string_view name);

// `onclick` is script, with outside text inserted through InHandler. A button without a name
// posts nothing and is found by its caption.
Html Button(std::string_view caption, const Html& onclick, std::string_view name = "");

// Buttons that go to an address, or open it in a small window.
Html LinkButton(std::string_view caption, std::string_view url);
Html PopupButton(std::string_view caption, std::string_view url, int width, int height,
                 std::string_view name = "");

// Opens the upload popup, which stores a file of `type` ("image") in the folder of `kind` ("link")
// and puts its address into the field of `myform`.
Html UploadButton(std::string_view type, std::string_view kind, std::string_view field,
                  std::string_view name = "");

}  // namespace kestrune

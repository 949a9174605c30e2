/*
 * Builds the HTML tags of form controls, each function returning a piece of markup for the caller
 * to place. Check boxes and radio buttons share one helper, and the buttons that navigate or open
 * a popup hand a line of script to Button. Text that ends up inside such script goes through
 * InHandler first.
 */
#include "admin/common/inputs.h"

#include "platform/url.h"

namespace kestrune {
namespace {

// Brings its own leading space, so that it can follow the size directly. A negative length sets no
// limit either.
Html MaxLength(int max_length) {
  return max_length > 0 ? Markup(" maxlength={}", max_length) : Html();
}

// The caption lies inside the label, so a click on it also works the control. The trailing space
// parts neighbours in a row.
Html Choice(std::string_view type, std::string_view name, const Value& value, bool checked,
            const Html& caption, const Html& attributes) {
  return Markup("<label><input type={} name='{}' value='{}'{}{}>{}</label> ", type, name, value,
                checked ? " checked" : "", attributes, caption);
}

}  // namespace

Html TextInput(std::string_view name, const Value& value, int size, int max_length,
               const Html& attributes) {
  return Markup("<input type=text name='{}' value='{}' size={}{}{}>", name, value, size,
                MaxLength(max_length), attributes);
}

// The autocomplete value asks the browser not to fill in a saved password.
Html PasswordInput(std::string_view name, int size, int max_length) {
  return Markup("<input type=password name='{}' size={}{} autocomplete=new-password>", name, size,
                MaxLength(max_length));
}

Html HiddenInput(std::string_view name, const Value& value) {
  return Markup("<input type=hidden name='{}' value='{}'>", name, value);
}

Html TextArea(std::string_view name, std::string_view text, int columns, int rows,
              const Html& attributes) {
  // A browser drops the first line break of a text area.
  const bool opens_with_break = text.starts_with('\r') || text.starts_with('\n');
  // With the text "\nabc" the tag is followed by two breaks, of which the browser drops one, so
  // the text posts back with its own break intact.
  return Markup("<textarea name='{}' cols={} rows={}{}>{}{}</textarea>", name, columns, rows,
                attributes, opens_with_break ? "\n" : "", text);
}

Html CheckBox(std::string_view name, const Value& value, bool checked, const Html& caption,
              const Html& attributes) {
  return Choice("checkbox", name, value, checked, caption, attributes);
}

// Values are compared by their text and not by their type. When no option matches, none is
// checked.
Html RadioButtons(std::string_view name, const Options& options, const Value& selected,
                  const Html& attributes) {
  Html html;
  for (const auto& [value, text] : options) {
    html += Choice("radio", name, value, value.ToText() == selected.ToText(), text, attributes);
  }
  return html;
}

Html SubmitButton(std::string_view caption, std::string_view name) {
  return Markup("<input type=submit name={} value='{}'>", name, caption);
}

Html ResetButton(std::string_view caption, std::string_view name) {
  return Markup("<input type=reset name={} value='{}'>", name, caption);
}

// The handler stands in double quotes, so its script has to write its strings in single quotes, as
// LinkButton and PopupButton do.
Html Button(std::string_view caption, const Html& onclick, std::string_view name) {
  return Markup("<input type=button{} value='{}' onclick=\"{}\">",
                name.empty() ? Html() : Markup(" name={}", name), caption, onclick);
}

Html LinkButton(std::string_view caption, std::string_view url) {
  return Button(caption, Markup("location.href='{}'", InHandler(url)));
}

Html PopupButton(std::string_view caption, std::string_view url, int width, int height,
                 std::string_view name) {
  return Button(caption, Markup("g_OpenWindow('{}','{}','{}')", InHandler(url), width, height),
                name);
}

// The field is passed with its form: "d_pic" becomes "myform.d_pic", so it has to lie in a form of
// that name.
Html UploadButton(std::string_view type, std::string_view kind, std::string_view field,
                  std::string_view name) {
  const std::string url = MakeUrl(
      "?m=uploadfile", {{"type", type}, {"lm", kind}, {"field", "myform." + std::string(field)}});
  return Markup(" {}", PopupButton("上 传", url, 350, 50, name));
}

}  // namespace kestrune

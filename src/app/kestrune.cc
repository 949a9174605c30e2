#include "app/kestrune.h"

#include <algorithm>
#include <stdexcept>

#include "admin/site/editor_service.h"
#include "app/routes.h"
#include "checkout/payment_return.h"
#include "core/admin_frame.h"
#include "core/config.h"
#include "core/daily_jobs.h"
#include "core/output.h"
#include "core/validators.h"
#include "platform/text.h"
#include "templating/page_setup.h"
#include "templating/renderer.h"
#include "templating/scheme.h"
#include "templating/visitor_level.h"

namespace kestrune {
namespace {

// Runs the procedure and answers a refusal in place of whatever it had meant to answer.
void RunOrAlert(RequestContext& ctx, Procedure procedure) {
  try {
    procedure(ctx);
    return;
  } catch (const Refusal& refusal) {
    ctx.ErrorMessage = refusal.message;
  } catch (const Overflow&) {
    ctx.ErrorMessage = kBadParameter;
  }
  AlertAndGoBack(ctx, ctx.ErrorMessage);
}

Procedure Find(const ProcedureTable& table, std::string_view name) {
  const auto found = table.find(name);
  return found == table.end() ? nullptr : found->second;
}

// For the shopkeeper, who will look for why the shop shows nothing. The console works on.
void WriteMissingTemplatePage(RequestContext& ctx, const MissingTemplatePage& missing) {
  ctx.response.SetStatus(missing.status);
  ctx.Write(
      "<html><head><meta http-equiv='Content-Type' content='text/html; charset=gb2312'>"
      "<title>{}</title></head><body><p>{}</p></body></html>",
      ctx.config().Text("d_name"), missing.message);
}

void WriteStorefrontAnswer(RequestContext& ctx, const std::optional<MissingTemplatePage>& missing) {
  if (!ctx.RedirectUrl.empty() && !ctx.InfoMessage.empty()) {
    WriteAlertAndRedirect(ctx, ctx.InfoMessage, ctx.RedirectUrl);
  } else if (!ctx.RedirectUrl.empty()) {
    ctx.response.Redirect(ctx.RedirectUrl);
  } else if (!ctx.InfoMessage.empty()) {
    ctx.Write(Html::Trusted(ctx.InfoMessage));  // the bare word that a gateway waits for
  } else if (!ctx.ErrorMessage.empty()) {
    AlertAndGoBack(ctx, ctx.ErrorMessage);
  } else if (ctx.PageContent) {
    Html page;  // kept apart, so that a refusal from a block does not follow half a page
    RenderTemplate(ctx, Blocks(), *ctx.PageContent, ctx.values, ctx.flags, page);
    ctx.Write(page);
  } else if (missing) {
    WriteMissingTemplatePage(ctx, *missing);
  }
}

void ServeStorefront(RequestContext& ctx) {
  ctx.PageKey = ctx.properties.Template.empty() ? ToLower(ctx.Param("t")) : ctx.properties.Template;
  if (ctx.PageKey.empty()) ctx.PageKey = "default";
  AddScriptValues(ctx);
  LoadConfigValues(ctx);

  Procedure procedure = Find(StorefrontActions(), ctx.PageKey);
  const bool is_action = procedure != nullptr;
  std::optional<MissingTemplatePage> missing;
  if (!is_action) {
    missing = LoadTemplatePage(ctx);
    procedure = Find(PageProcedures(), ctx.PageType);
  }
  // Actions work by plain links, and committing an order can spend a member's balance: neither
  // at a foreign page's bidding.
  if ((is_action || ctx.PageType == "orderok") && ctx.request.IsUnbidden()) ctx.session.Detach();
  LoadVisitorLevel(ctx);
  RunDailyJobs(ctx);

  // A gateway's return is checked and booked whatever page the scheme shows for it, or none: the
  // buyer may miss the page, but the shop never misses the payment.
  if (!is_action && ctx.PageKey == kPaymentReturnPage && procedure != PagePayOk) PagePayOk(ctx);
  if (procedure) procedure(ctx);
  WriteStorefrontAnswer(ctx, missing);
}

void ServeConsole(RequestContext& ctx) {
  LoadAdminConfig(ctx);
  ctx.AdminAction = ToLower(SafeRequestText(ctx.request.QueryString("action")));
  std::string name = ToLower(SafeRequestText(ctx.request.QueryString("m")));
  if (name.empty() && !ctx.AdminName().empty()) name = "admin_index";

  const auto found = std::ranges::find(AdminModules(), name, &AdminModule::m);
  const AdminModule& module = found == AdminModules().end() ? AdminModules().front() : *found;
  if (module.right == kAnyAdministrator) {
    RequireAdministrator(ctx);
  } else if (module.right != kAnyone) {
    CheckAdminRight(ctx, module.right);
  }
  module.entry(ctx);
}

}  // namespace

Kestrune::EntryMethod Kestrune::FindEntryMethod(std::string_view name) {
  if (name == "ICommon") return &Kestrune::ICommon;
  if (name == "ICommonAdmin") return &Kestrune::ICommonAdmin;
  if (name == "IScrivelane") return &Kestrune::IScrivelane;
  return nullptr;
}

void Kestrune::ICommon() {
  RequestContext ctx(host_.value(), properties);
  RunOrAlert(ctx, ServeStorefront);
}

void Kestrune::ICommonAdmin() {
  RequestContext ctx(host_.value(), properties);
  RunOrAlert(ctx, ServeConsole);
}

void Kestrune::IScrivelane() {
  RequestContext ctx(host_.value(), properties);
  RunOrAlert(ctx, ServeEditorUpload);
}

ComponentProperties PropertiesOf(const HostPage& page) {
  return {.DbType = page.DbType == "1" ? "1" : "0",
          .dbpath = page.dbpath,
          .DBUser = page.DBUser,
          .DBPwd = page.DBPwd,
          .DBServer = page.DBServer,
          .Template = page.Template,
          .ID = page.ID};
}

void RunHostPage(const HostPage& page, const ScriptingContext& host) {
  // Start refuses settings with an unknown entry; this holds for pages made up in code, too.
  const Kestrune::EntryMethod entry = Kestrune::FindEntryMethod(page.entry);
  if (!entry) throw std::invalid_argument("no entry method " + page.entry);
  Kestrune component;
  component.OnStartPage(host);
  component.properties = PropertiesOf(page);
  (component.*entry)();
  component.OnEndPage();
}

}  // namespace kestrune

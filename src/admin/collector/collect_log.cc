#include "admin/collector/collect_log.h"

#include "admin/collector/remote_pages.h"
#include "admin/collector/steps.h"
#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/output.h"
#include "core/pagination.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"
#include "templating/caches.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_articlecollect";

struct LogFilter {
  std::string title;
  std::string project_id;  // digits or empty
  std::string flag;        // digits or empty

  std::string ListUrl() const {
    return MakeUrl(kListUrl,
                   {{"sp_title", title}, {"sp_projectid", project_id}, {"sp_flag", flag}});
  }
};

std::string Digits(const std::string& text) {
  return IsDigitString(text) && ParseInteger(text) ? text : std::string();
}

LogFilter ReadCollectLogFilters(RequestContext& ctx) {
  return {.title = SafeRequestText(ctx.Param("sp_title")),
          .project_id = Digits(ctx.Param("sp_projectid")),
          .flag = Digits(ctx.Param("sp_flag"))};
}

// The ticked ids; other items are dropped.
IdList ReadIdList(RequestContext& ctx, std::string_view name) {
  return UsableIds(RemoveCharacters(ctx.Param(name), " '"));
}

const Options& StateOptions() {
  static const Options options = {
      {0, "未获取:未执行"}, {2, "未获取:标题同"}, {3, "未获取:错误"}, {1, "已获取完成"}};
  return options;
}

Html StateLabel(std::int64_t flag) {
  switch (flag) {
    case 0:
      return Markup("<span class=red>未获取:未执行</span>");
    case 1:
      return Markup("<span class=gray>已获取完成</span>");
    case 2:
      return Markup("<span class=red>未获取:标题同</span>");
    default:
      return Markup("<span class=red>未获取:错误</span>");
  }
}

void WriteCollectLogBar(RequestContext& ctx, const LogFilter& filter) {
  const Options projects =
      OptionsFrom(ctx.db().Query("select d_name, d_id from ? order by d_id", kProjectTable));
  const Html inputs = Markup("标题:{} 项目:{} 状态:{}", TextInput("sp_title", filter.title, 10),
                             BuildSelectBox("sp_projectid", projects, filter.project_id, "所有..."),
                             BuildSelectBox("sp_flag", StateOptions(), filter.flag, "所有..."));
  WriteLocationBar(ctx, "文章管理>>自动采集",
                   {{"所有", kListUrl},
                    {"检测新数据", MakeUrl(kListUrl, {{"action", "checknew"}})},
                    {"获取未执行", MakeUrl(kListUrl, {{"action", "getcheckedlist0"}})},
                    {"清空", MakeUrl(kListUrl, {{"action", "delall"}})}},
                   FilterForm(kListUrl, inputs));
}

SqlText LogCondition(const LogFilter& filter) {
  SqlText condition = Sql("1 = 1");
  if (!filter.title.empty()) condition.Append(" and l.d_title like ?", Containing(filter.title));
  if (!filter.flag.empty()) condition.Append(" and l.d_flag = ?", *ParseInteger(filter.flag));
  if (!filter.project_id.empty()) {
    condition.Append(" and l.d_projectid = ?", *ParseInteger(filter.project_id));
  }
  return condition;
}

void AdminArticleCollectList(RequestContext& ctx, const LogFilter& filter) {
  const std::string url = filter.ListUrl();
  // Rows whose project is gone are neither shown nor counted.
  const Pagination page(
      ctx,
      {.select = Sql("l.d_id, l.d_title, l.d_url, l.d_flag, l.d_date, p.d_name, l.d_projectid"),
       .from = Sql("? l inner join ? p on l.d_projectid = p.d_id where ?", kLogTable, kProjectTable,
                   LogCondition(filter)),
       .order = Sql("l.d_id desc")},
      url + "&", AdminPageSize(ctx), 4);
  ListTable list({{"ID", "8%"},
                  {"标题", "45%"},
                  {"分类", "20%"},
                  {"状态", "12%"},
                  {"日期", "10%"},
                  {SelectAllBox("checkallid"), "5%"}},
                 MakeUrl(url, {{"action", ""}}));
  for (const DbRow& row : page.ResultSet) {
    const std::string title = row.Text("d_title");
    list.AddRow(
        {row.id(),
         LeftAligned(OutsideLink(row.Text("d_url"), title.empty() ? row.Text("d_url") : title)),
         row.Text("d_name"), StateLabel(row.Int("d_flag")),
         FormatDateByCode(row["d_date"], DateStyle::kDate), SelectBox(row.id(), "checkid")});
  }
  if (page.TotalRecord > 0) {
    // The pager on the left, the batch actions on the right of the same line.
    list.AddWideRow(
        Markup("<table border=0 cellpadding=1 cellspacing=0 width='100%'>"
               "<tr><td>{}</td><td align=right>{}</td></tr></table>",
               page.ShowPage(),
               BatchActionChoice({{"getchecked", "(不检测标题重复)手动获取选定的数据"},
                                  {"getcheckedhtml1", "(不检测标题重复)强制HTML格式获取"},
                                  {"getcheckedhtml0", "(不检测标题重复)强制纯文本格式获取"},
                                  {"getcheckedtitle", "(检测标题重复)手动获取选定的数据"},
                                  {"getcheckedhtml1title", "(检测标题重复)强制HTML格式获取"},
                                  {"getcheckedhtml0title", "(检测标题重复)强制纯文本格式获取"},
                                  {"set1", "设为获取完成"},
                                  {"set0", "设为未获取:未执行"},
                                  {"set2", "设为未获取:标题相同"},
                                  {"set3", "设为未获取:错误"},
                                  {"del", "删除"}})));
  }
  ctx.Write(list.Finish({}, {}, "无数据！"));
  WriteNoteBox(ctx, "提示：",
               {"[清空]历史记录后会检测所有分页文件，并获取所有不存在的数据。",
                "标题相同的数据不会自动获取，但会写历史记录，如果需要获取得手动指定获取。",
                "[获取未执行]指获取所有日志中标志为“未获取：未执行”的数据，操作规则与[检测并获取]"
                "相同。"});
}

void AdminArticleCollectCheckNew(RequestContext& ctx) {
  Html boxes;
  for (const DbRow& project : ctx.db().Query(
           "select d_id, d_name, d_checkflag from ? order by d_id desc", kProjectTable)) {
    boxes += CheckBox("d_projectid", project.id(), project.Flag("d_checkflag"),
                      " " + project.Text("d_name")) +
             Markup("<br>");
  }
  FormTable form(MakeUrl(kListUrl, {{"action", "dochecknew"}}));
  form.SetHeading("检测选中项目的新数据");
  form.AddRow("项目选择：", boxes);
  form.AddRow(
      "获取选项：",
      BuildSelectBox("d_option", {{"all", "获取列表及内容"}, {"list", "只获取列表"}}, "all"));
  ctx.Write(form.FinishWith(
      CheckBox("checkallbtn", "", false, "全部选择", Markup(" onclick='doCheckAll(this)'")) +
      Markup(" <input type=submit name=bSubmit value='  提交  '> "
             "<input type=reset name=bReset value='  重填  '>")));
}

// The run's queues go into the page; the browser then asks for one step at a time.
void WriteCollectRunPage(RequestContext& ctx, const std::vector<std::string>& items,
                         std::string_view run_kind, std::string_view format) {
  Html queues;
  for (const std::string& item : items) {
    if (run_kind == "select" || run_kind == "flag") {
      queues.Append("a_ID.push('{}');a_IDFlag.push('{}');", InScript(item),
                    InScript(run_kind == "select" ? "select" : ""));
    } else {
      queues.Append("a_List.push('{}');a_ListPage.push(1);", InScript(item));
    }
  }
  ctx.Write(
      "<script language=javascript>var a_ID = new Array(), a_IDFlag = new Array(), "
      "a_List = new Array(), a_ListPage = new Array();{}</script>"
      "<table cellspacing=1 align=center class=msg><tr><td><span id=MSG>准备获取数据...</span><br>"
      "<iframe id=frmGetData name=frmGetData width=0 height=0 marginwidth=0 marginheight=0 "
      "frameborder=0 scrolling=no src='about:blank'></iframe></td></tr></table>"
      "<script language=javascript>var s_RunKind = '{}', s_Format = '{}';</script>",
      queues, InScript(run_kind), InScript(format));
  ctx.Write(Html::Trusted(R"(<script language=javascript>
var timer = null;
function stepWindow() { return document.getElementById('frmGetData').contentWindow; }
function say(text, bold) {
  var area = document.getElementById('MSG');
  area.appendChild(document.createElement('br'));
  var line = document.createElement(bold ? 'b' : 'span');
  if (bold) line.className = 'red';
  line.textContent = text;
  area.appendChild(line);
}
function sayMore(text) { document.getElementById('MSG').appendChild(document.createTextNode(text)); }
function doGet() {
  doTimeout();
  if (a_List.length > 0) {
    stepWindow().location.replace('?m=admin_articlecollect&action=gettinglist&projectid=' +
        encodeURIComponent(a_List[0]) + '&projectpage=' + a_ListPage[0] + '&doflag=' +
        encodeURIComponent(s_RunKind));
    say('正在获取项目[项目ID：' + a_List[0] + ']列表资料(第' + a_ListPage[0] + '页)...');
    return;
  }
  if (a_ID.length > 0) {
    stepWindow().location.replace('?m=admin_articlecollect&action=gettingcontent&dataid=' +
        encodeURIComponent(a_ID[0]) + '&dataflag=' + encodeURIComponent(a_IDFlag[0]) +
        '&doflag=' + encodeURIComponent(s_Format));
    say('正在获取内容资料(日志ID：' + a_ID[0] + ')...');
    return;
  }
  clearInterval(timer);
  say('指定数据获取完成！', true);
}
function doTimeout() {
  clearInterval(timer);
  timer = setInterval(doGet, 600000);
}
function doReturn(flag, msg, b_nextpage) {
  if (flag == 'data') {
    a_ID.shift();
    a_IDFlag.shift();
  } else if (b_nextpage) {
    a_ListPage[0]++;
  } else {
    a_List.shift();
    a_ListPage.shift();
  }
  sayMore(msg);
  window.scrollTo(0, document.body.scrollHeight);
  setTimeout(doGet, 0);
}
function addDataID(s_ID, s_Flag) {
  a_ID.unshift(s_ID);
  a_IDFlag.unshift(s_Flag);
}
function addDataID2(s_AddID, s_Flag) {
  var id = a_ID.shift(), kind = a_IDFlag.shift();
  var added = s_AddID.split(',');
  for (var i = 0; i < added.length; i++) {
    a_ID.unshift(added[i]);
    a_IDFlag.unshift(s_Flag);
  }
  a_ID.unshift(id);
  a_IDFlag.unshift(kind);
}
timer = setInterval(doGet, 3000);
</script>)"));
}

std::vector<std::string> Texts(const IdList& ids) {
  std::vector<std::string> texts;
  for (const std::int64_t id : ids) texts.push_back(std::to_string(id));
  return texts;
}

void AdminArticleCollectDoCheckNew(RequestContext& ctx) {
  const IdList ids = ReadIdList(ctx, "d_projectid");
  if (ids.empty()) AlertAndGoBack(ctx, "请选择一个要获取的项目！");
  WriteCollectRunPage(ctx, Texts(ids), ctx.Param("d_option") == "all" ? "all" : "list", "");
}

// Runs over the ticked log rows: "select" collects into each row's own article, "flag" skips
// titles that are taken.
void RunTickedRows(RequestContext& ctx, std::string_view kind, std::string_view format) {
  WriteCollectRunPage(ctx, Texts(ReadIdList(ctx, "checkid")), kind, format);
}

void AdminArticleCollectGetChecked(RequestContext& ctx) { RunTickedRows(ctx, "select", ""); }

void AdminArticleCollectGetCheckedHtml(RequestContext& ctx, std::string_view format) {
  RunTickedRows(ctx, "select", format);
}

void AdminArticleCollectGetCheckedTitle(RequestContext& ctx) { RunTickedRows(ctx, "flag", ""); }

void AdminArticleCollectGetCheckedHtmlTitle(RequestContext& ctx, std::string_view format) {
  RunTickedRows(ctx, "flag", format);
}

void AdminArticleCollectGetCheckedList0(RequestContext& ctx) {
  std::vector<std::string> ids;
  for (const DbRow& row :
       ctx.db().Query("select d_id from ? where d_flag = 0 order by d_id desc", kLogTable)) {
    ids.push_back(std::to_string(row.id()));
  }
  WriteCollectRunPage(ctx, ids, "flag", "");
}

void WriteAlertAndReturn(RequestContext& ctx, std::string_view message, const LogFilter& filter) {
  WriteAlertScript(ctx, message);
  WriteRedirectScript(ctx, filter.ListUrl());
}

void AdminArticleCollectSetFlag(RequestContext& ctx, const LogFilter& filter, int flag) {
  const IdList ids = ReadIdList(ctx, "checkid");
  if (!ids.empty()) {
    ctx.db().Execute("update ? set d_flag = ? where d_id in ?", kLogTable, flag, ids);
  }
  WriteAlertAndReturn(ctx, "选定数据执行指定操作成功！", filter);
}

void AdminArticleCollectDel(RequestContext& ctx, const LogFilter& filter) {
  const IdList ids = ReadIdList(ctx, "checkid");
  if (!ids.empty()) ctx.db().Execute("delete from ? where d_id in ?", kLogTable, ids);
  WriteAlertAndReturn(ctx, "选定数据删除成功！", filter);
}

void AdminArticleCollectDelAll(RequestContext& ctx, const LogFilter& filter) {
  ctx.db().Execute("delete from ?", kLogTable);
  WriteAlertAndReturn(ctx, "清空历史记录数据成功！", filter);
}

void AdminArticleCollectGettingList(RequestContext& ctx) {
  const std::string run_kind = ctx.Param("doflag");
  const std::string result = HarvestListPage(ctx, ctx.Param("projectid"), ctx.Param("projectpage"));
  std::string message = result;
  bool next = false;
  if (const std::size_t bar = result.find('|'); bar != std::string::npos) {
    const std::string status = result.substr(0, bar);
    std::size_t count = 0;
    if (run_kind == "all") {
      for (const std::string& id : Split(result.substr(bar + 1), ",")) {
        ctx.Write("<script language=javascript>parent.addDataID('{}', '');</script>", InScript(id));
        ++count;
      }
    }
    next = status != "完成";
    message = "成功(有" + std::to_string(count) + "个新的需要获取的内容资料)";
  }
  ctx.Write("<script language=javascript>parent.doReturn('list','{}',{});</script>",
            InScript(message), Html::Trusted(next ? "true" : "false"));
}

void AdminArticleCollectGettingContent(RequestContext& ctx) {
  const std::string message =
      HarvestArticlePage(ctx, ctx.Param("dataid"), ctx.Param("dataflag"), ctx.Param("doflag"));
  ctx.Write("<script language=javascript>parent.doReturn('data','{}');</script>",
            InScript(message));
}

}  // namespace

void AdminArticleCollect(RequestContext& ctx) {
  const std::string action = ToUpper(ctx.AdminAction);
  if (action == "GETTINGCONTENT") {
    AdminArticleCollectGettingContent(ctx);
    ClearBlockCacheByKind(ctx, ContentKind::kArticle);
    return;
  }
  if (action == "GETTINGLIST") return AdminArticleCollectGettingList(ctx);

  const LogFilter filter = ReadCollectLogFilters(ctx);
  WriteAdminHead(ctx);
  WriteCollectLogBar(ctx, filter);
  if (action == "CHECKNEW") {
    AdminArticleCollectCheckNew(ctx);
  } else if (action == "DOCHECKNEW") {
    AdminArticleCollectDoCheckNew(ctx);
  } else if (action == "GETCHECKED") {
    AdminArticleCollectGetChecked(ctx);
  } else if (action == "GETCHECKEDHTML1") {
    AdminArticleCollectGetCheckedHtml(ctx, "1");
  } else if (action == "GETCHECKEDHTML0") {
    AdminArticleCollectGetCheckedHtml(ctx, "0");
  } else if (action == "GETCHECKEDTITLE") {
    AdminArticleCollectGetCheckedTitle(ctx);
  } else if (action == "GETCHECKEDHTML1TITLE") {
    AdminArticleCollectGetCheckedHtmlTitle(ctx, "1");
  } else if (action == "GETCHECKEDHTML0TITLE") {
    AdminArticleCollectGetCheckedHtmlTitle(ctx, "0");
  } else if (action == "GETCHECKEDLIST0") {
    AdminArticleCollectGetCheckedList0(ctx);
  } else if (action.size() == 4 && action.starts_with("SET") && action[3] >= '0' &&
             action[3] <= '3') {
    AdminArticleCollectSetFlag(ctx, filter, action[3] - '0');
  } else if (action == "DEL") {
    AdminArticleCollectDel(ctx, filter);
  } else if (action == "DELALL") {
    AdminArticleCollectDelAll(ctx, filter);
  } else {
    AdminArticleCollectList(ctx, filter);
  }
  WriteAdminFoot(ctx);
}

}  // namespace kestrune

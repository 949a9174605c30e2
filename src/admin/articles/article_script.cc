#include "admin/articles/article_script.h"

#include "admin/articles/article_table.h"

namespace kestrune {

void WriteArticlePageScript(RequestContext& ctx, bool with_batch_actions) {
  ctx.Write(R"(<script>
function articleFields() {
  return document.forms.form1?.elements;
}

/** A link article leads elsewhere and has no content of its own. */
function UseLinkUrl() {
  const fields = articleFields();
  fields.d_linkurl.disabled = !fields.d_uselink.checked;
  document.getElementById('ArticleContent').style.display = fields.d_uselink.checked ? 'none' : '';
}

function checkForm() {
  const fields = articleFields();
  const refuse = (message, field) => {
    alert(message);
    field?.focus();
    return false;
  };
  if (/-$/.test(fields.d_classid.value)) return refuse('本分类下设置不允许添加内容！', fields.d_classid);
  if (fields.d_title.value.trim() === '') return refuse('标题不能为空！', fields.d_title);
  if (fields.d_uselink.checked) {
    if (fields.d_linkurl.value.trim() === '') return refuse('转向地址不能为空！', fields.d_linkurl);
  } else if (document.getElementById('Scrivelane1').contentWindow.getHTML() === '') {
    return refuse('内容不能为空！');
  }
  return true;
}

/** Keywords come from the library or from their box: 1 relation keywords, 2 meta keywords. */
function checkRelative(which) {
  const fields = articleFields();
  const [automatic, keywords] = Number(which) === 1
    ? [fields.d_relativeflag, fields.d_keyword]
    : [fields.d_metarelativeflag, fields.d_metakeyword];
  keywords.value = '';
  keywords.disabled = automatic.checked;
}

/** Offers every file that the editor saved as the article's picture. */
function doChange(list, choice) {
  if (!choice) return;
  const selected = choice.selectedIndex;
  choice.length = 1;
  for (const file of list.value.split('|')) choice.add(new Option(file, file));
  choice.selectedIndex = selected < choice.length ? selected : 0;
}

function SelectPicChange() {
  const fields = articleFields();
  fields.d_picurl.value = fields.d_picture.value;
}
)");
  if (with_batch_actions) {
    ctx.Write(R"(
/** Sends the list's ticked articles to the action. Those on all articles need no ticked box. */
function checkAction(sAction) {
  const form = document.forms.delform;
  const questionForAll = {
    checkall: '确定要审核通过所有的未审核记录吗？',
    rebackall: '确定要还原所有删除的记录吗？',
    delall: '确定要把所有记录都放入回收站吗？',
    empty: '确定要清空所有删除的记录吗？',
  }[sAction];
  const ticked = [...form.elements].some((e) => e.name === 'selectdel' && e.checked);
  if (!questionForAll && !ticked) return alert('请选择至少一条记录再操作！');
  if (!confirm(questionForAll ?? '提示：您确定要进行操作吗？')) return;
  form.action = '{}' + sAction;
  form.submit();
}
)",
              InScript(MakeUrl(kArticleListUrl, {{"action", ""}})));
  }
  ctx.Write("</script>");
}

}  // namespace kestrune

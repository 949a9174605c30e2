// The rich-text editor that the console's forms embed as
//
//   scrivelane.htm?id=FIELD[&savepathfilename=FIELD]
//
// It starts from the HTML in the embedding page's field `id` and keeps that field filled. The
// address of every file that it saves is appended to the second field, where the form has one.
//
// The global functions are its interface: the forms call getHTML through the frame's
// contentWindow, and the upload service's answers call setHTML, addUploadFile and remoteUploadOK.
'use strict';

const query = new URLSearchParams(location.search);
const htmlField = findField(query.get('id'));

const insertDialog = document.getElementById('insert');
const waitingDialog = document.getElementById('waiting');

const editor = Jodit.make('#text', {
  language: 'zh_cn',
  minHeight: 0,
  statusbar: false,
  showPlaceholder: false,
  toolbarAdaptive: false,
  toolbarSticky: false,
  toolbarButtonSize: 'small',
  askBeforePasteHTML: false,
  askBeforePasteFromWord: false,
  // The library's own source view and formatter would be fetched from another site.
  sourceEditor: 'area',
  beautifyHTML: false,
  disablePlugins: ['about', 'ai-assistant', 'powered-by-jodit', 'speech-recognize', 'add-new-line'],
  // What an administrator wrote is kept. The page's security policy stops it from running here.
  cleanHTML: {
    denyTags: false,
    convertUnsafeEmbeds: false,
    sandboxIframesInContent: false,
    removeEventAttributes: false,
    removeEmptyElements: false,
    replaceOldTags: false,
  },
  link: {modeClassName: false, noFollowCheckbox: false},
  controls: {
    font: {
      list: Jodit.atom({
        '': '默认',
        'SimSun, serif': '宋体',
        'SimHei, sans-serif': '黑体',
        'KaiTi, serif': '楷体',
        'Microsoft YaHei, sans-serif': '微软雅黑',
        'Arial, sans-serif': 'Arial',
        'Times New Roman, serif': 'Times New Roman',
      }),
    },
  },
  buttons: [
    'paragraph', 'font', 'fontsize', 'brush', '|', 'bold', 'italic', 'underline', 'strikethrough',
    'eraser', '|', 'align', 'ul', 'ol', '\n',
    insertButton('image', '图片'), insertButton('flash', 'Flash'), insertButton('media', '媒体'),
    insertButton('file', '附件'),
    {name: 'remote', text: '远程图片', tooltip: '把文中的远程图片保存到本站', exec: copyRemotePictures},
    '|', 'link', 'table', 'hr', 'outdent', 'indent', '|', 'undo', 'redo', '|', 'source',
    {name: 'maximize', icon: 'fullsize', tooltip: '最大化/还原', mode: Jodit.constants.MODE_SPLIT,
     exec: toggleMaximized},
  ],
});

restoreDraft();
editor.value = htmlField?.value ?? '';
editor.history.clear();
editor.events.on('change', fillField);
// The library reports typing after a delay, and the form may be posted before that.
document.addEventListener('input', fillField);
htmlField?.form?.addEventListener('submit', fillField, {capture: true});
htmlField?.form?.addEventListener('formdata', keepDraft);
insertDialog.addEventListener('close', () => editor.selection.restore());
waitingDialog.addEventListener('cancel', (event) => event.preventDefault());

/** The edited HTML; empty when there is nothing to see in it. */
function getHTML() {
  const source = editor.isEditorMode() ? null : editor.container.querySelector('.jodit-source textarea');
  const html = source?.value ?? editor.value;
  return html.replace(/<\/?(p|br)\b[^>]*>|&nbsp;/gi, '').trim() === '' ? '' : html;
}

function setHTML(html) {
  editor.value = html;
  fillField();
}

/** Notes saved files. Each argument is one entry or a list joined by "|". */
function addUploadFile(clientNames, savedNames, savedUrls) {
  setSavedFiles(`${savedFilesField()?.value}|${savedUrls}`.split('|').filter(Boolean).join('|'));
}

function remoteUploadOK() {
  waitingDialog.close();
}

/** Closes the insert dialog, and puts `html`, if any, where the caret was when it opened. */
function closeInsertDialog(html) {
  insertDialog.close();
  editor.selection.restore();
  if (html) editor.selection.insertHTML(html);
  fillField();
}

function findField(name) {
  if (!name) return null;
  return parent.document.getElementsByName(name)[0] ?? parent.document.getElementById(name);
}

function fillField() {
  if (htmlField) htmlField.value = getHTML();
}

// A refused form sends the administrator back to it. The browser then restores what was typed, but
// not the hidden fields, so their values wait in the form's history entry.
function keepDraft() {
  const draft = {html: htmlField.value, savedFiles: savedFilesField()?.value};
  parent.history.replaceState({...parent.history.state, scrivelane: draft}, '');
}

function restoreDraft() {
  const draft = parent.history.state?.scrivelane;
  if (!draft || parent.performance.getEntriesByType('navigation')[0]?.type !== 'back_forward') return;
  htmlField.value = draft.html;
  setSavedFiles(draft.savedFiles);
}

// Looked up late: in some forms it stands after the editor.
function savedFilesField() {
  return findField(query.get('savepathfilename'));
}

function setSavedFiles(list) {
  const field = savedFilesField();
  if (!field || field.value === list) return;
  field.value = list;
  field.dispatchEvent(new Event('change', {bubbles: true}));
}

function insertButton(type, text) {
  return {name: `insert-${type}`, text, tooltip: `插入${text}`, exec: () => openInsertDialog(type)};
}

function openInsertDialog(type) {
  editor.selection.save();
  const frame = document.createElement('iframe');
  frame.src = `Scrivelane/dialog/insert.htm?type=${type}`;
  insertDialog.replaceChildren(frame);
  insertDialog.showModal();
}

function copyRemotePictures() {
  const form = document.getElementById('remote');
  form.elements.Scrivelane_UploadText.value = getHTML();
  // A new frame each time keeps the answer out of the browser's history.
  form.querySelector('iframe')?.remove();
  const answer = form.appendChild(Object.assign(document.createElement('iframe'), {name: form.target}));
  answer.addEventListener('load', () => {
    if (!waitingDialog.open) return;
    waitingDialog.close();
    alert('远程图片保存失败，请确认登录没有超时后重试！');
  });
  waitingDialog.showModal();
  form.submit();
}

function toggleMaximized() {
  const style = frameElement.style;
  style.cssText = style.position ? '' : 'position:fixed;inset:0;width:100%;height:100%;z-index:1000';
}

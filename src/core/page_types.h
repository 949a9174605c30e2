/*
 * Holds the table of page types, pairing the key that code compares with the label that people
 * read, and answers whether a text is one of the keys. The table is a compile-time constant and
 * its views point at string literals, so a view taken from it stays valid for the life of the
 * program.
 */
#pragma once

#include <algorithm>
#include <string_view>

namespace kestrune {

// What a template page can be. The type chooses the page procedure that runs before it is rendered.
struct PageTypeName {
  // The key, in lower-case letters and digits. Code elsewhere redirects to "?t=loginmain", so
  // renaming a key breaks addresses that carry it.
  std::string_view type;
  std::string_view label;
};

// In the order in which the console offers them.
inline constexpr PageTypeName kPageTypes[] = {
    {"none", "普通页"},
    {"productsub", "商品分类列表页(带子类,非底级)"},
    {"productlist", "商品分类列表页(不带子类,底级)"},
    {"productdetail", "商品详细显示页"},
    {"productqueryadv", "商品高级查询表单页"},
    {"productquerylist", "商品查询结果列表页"},
    {"productcommentlist", "商品评论列表页"},
    {"articlesub", "文章分类列表页(带子类,非底级)"},
    {"articlelist", "文章分类列表页(不带子类,底级)"},
    {"articledetail", "文章详细显示页"},
    {"articlequeryadv", "文章高级查询表单页"},
    {"articlequerylist", "文章查询结果列表页"},
    {"articlecommentlist", "文章评论列表页"},
    {"register2", "会员注册(第2步)表单填写页"},
    {"register3", "会员注册(第3步)成功页"},
    {"forgetpwd2", "会员取回密码(第2步)回答问题页"},
    {"forgetpwd3", "会员取回密码(第3步)重设密码页"},
    {"loginmain", "会员登录表单页"},
    {"memberhome", "会员中心首页"},
    {"membermsglist", "会员中心消息列表页"},
    {"membermsgdetail", "会员中心消息详细显示页"},
    {"membermsgsend", "会员中心消息发送表单页"},
    {"memberorderlist", "会员中心我的订单列表页"},
    {"memberorderdetail", "会员中心我的订单详细显示页"},
    {"memberaccountlist", "会员中心历史账务列表页"},
    {"memberwblist", "会员中心网币日志列表页"},
    {"memberprepay", "会员中心网上预付表单页"},
    {"memberprepayok", "会员中心网上预付确认页"},
    {"memberremit", "会员中心汇款登记页"},
    {"memberfavolist", "会员中心我收藏的商品列表页"},
    {"memberinfo", "会员中心会员信息修改页"},
    {"memberreceiver", "会员中心收货人信息修改页"},
    {"memberchangepwd", "会员中心修改密码页"},
    {"cartadd", "购物车加入购物车属性选择表单页"},
    {"cartaddsave", "购物车加入购物车保存成功页"},
    {"cartlist", "购物车列表页"},
    {"orderform", "订单表单填写页"},
    {"orderpreview", "订单预览确认页"},
    {"orderok", "订单提交成功保存页"},
    {"payok", "在线支付成功返回页"},
    {"announcelist", "公告列表页"},
    {"announcedetail", "公告详细内容显示页"},
    {"guestbooklist", "留言本列表页"},
    {"helpdetail", "帮助中心详细内容显示页"},
};

// The projection compares the keys and leaves the labels out. The match is exact: "productlist" is
// a type, "ProductList" is not. "none" counts as a type too.
inline bool IsPageType(std::string_view type) {
  return std::ranges::count(kPageTypes, type, &PageTypeName::type) > 0;
}

}  // namespace kestrune

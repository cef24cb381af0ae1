/*
 * Signs a learner in by member id: the field starts with the id that the session holds, and a
 * press hands the session the typed id, trimmed, or asks for one if nothing is left.
 */
#include "engine/base/text.hpp"
#include "host/subjects/subjects.hpp"

namespace tamri::host {

void fill_account_sheet(Sheet& sheet) {
    sheet.note("AccountHint", {"书签与成绩按会员号保存。", "Bookmarks and scores are kept under the member id."});
    const Handle<ui::Field> member = sheet.field("MemberId", {"会员号", "Member id"});
    member->set_text(sheet.session.member_id());
    sheet.button("SignIn", {"check", {"登录", "Sign in"}}, [&sheet, member] {
        const std::string id = trim(member->text());
        if (id.empty()) return sheet.notify({"请输入会员号", "Enter a member id"});
        sheet.session.sign_in(id);
        sheet.notify({"已登录：" + id, "Signed in as " + id});
    });
}

}  // namespace tamri::host

/*
 * Fills in a mail on a system without a mail interface and checks that recipients and attachments
 * stay empty and that sending and loading report failure instead of crashing.
 */
#include "common/widgets/mailmsg.h"

#include <gtest/gtest.h>

namespace {

TEST(MailMsgTest, WithoutASystemMailInterfaceNothingIsKeptAndNothingSent)
{
    MailMsg mail;
    EXPECT_FALSE(mail.isAvailable());
    mail.setFrom("me@example.org", "Me");
    mail.addTo("you@example.org", "You");
    mail.addTo("you@example.org", "You again");
    mail.addCc("cc@example.org", "");
    mail.addBcc("bcc@example.org", "");
    mail.addAttachment("/tmp/deck.vxk", "deck.vxk");
    mail.setSubject("A deck");
    mail.setBody("Have a look");
    EXPECT_TRUE(mail.to().isEmpty());
    EXPECT_TRUE(mail.attachments().isEmpty());
    EXPECT_FALSE(mail.send());
    EXPECT_FALSE(mail.load());
    // Neither failed call may switch the mail to available.
    EXPECT_FALSE(mail.isAvailable());
}

} // namespace

#include "download/PortError.h"
#include "platform/CommandGuard.h"

#include <gtest/gtest.h>

// The texts are what the user reads in the error box and what the download
// routines compare; they must stand exactly as the instruments' manuals show them.
TEST(PortErrorTest, EachFailureCarriesItsFixedTextToTheCommandGuard)
{
    const struct {
        PortFailure failure;
        const char* text;
    } cases[] = {
        {PortFailure::GetCom, "Port err. Getcom"},     {PortFailure::PutCom, "Port err. putcom"},
        {PortFailure::Port, "Port err."},              {PortFailure::Wait, "Wait error"},
        {PortFailure::GetIp, "Port err. get IP"},      {PortFailure::PutIp, "Port err. put IP"},
        {PortFailure::GetString, "Port err. getstring"}, {PortFailure::SetCmd, "Port err. Setcmd"},
        {PortFailure::XbtA, "Port err. xbtaload"},     {PortFailure::XbtB, "Port err. xbtbload"},
        {PortFailure::XbtC, "Port err. xbtCload"},
    };
    for (const auto& c : cases) {
        const std::exception_ptr error = std::make_exception_ptr(PortError(c.failure));
        EXPECT_EQ(ExceptionText(error), QString::fromLatin1(c.text));
        try {
            std::rethrow_exception(error);
        } catch (const AppError& e) {
            EXPECT_EQ(e.Text(), QString::fromLatin1(c.text));
        }
    }
}

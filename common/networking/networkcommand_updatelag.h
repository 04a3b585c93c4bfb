#pragma once

#include "common/networking/networkcommand.h"

#include <map>

// The players' lag as the service measures it, by account id.
class NetworkCommand_UpdateLag : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 105;
    using LagMap = std::map<int32_t, int32_t>;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "NetworkCommand_UpdateLag"; }

    NetworkCommand* clone() const override { return cloneAs<NetworkCommand_UpdateLag>(); }
    void copyFrom(NetworkCommand& target) const override;
    // One line per account, in ascending account id.
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "UpdateLag Network Command"; }

    void getLagMap(LagMap& lagMap) const { lagMap = mLagMap; }
    void setLag(int32_t accountID, int32_t lag) { mLagMap[accountID] = lag; }
    // An account not in the map gets an entry of 0.
    int32_t getLag(int32_t accountID) { return mLagMap[accountID]; }
    LagMap& lagMap() { return mLagMap; }

private:
    LagMap mLagMap;
};

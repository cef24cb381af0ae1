/*
 * Holds the sample questions in one table and gives a view of it. Each topic has ten: seven with
 * one right answer, then three with several. School::add_paper picks the rows of a topic in this
 * order, which also decides where the right answers land among the letters. It joins the options
 * with line breaks, so none may contain one, and it finds the right ones by their text, so a wrong
 * option must not repeat a right one. A changed row reaches only databases that are filled
 * afterwards.
 */
#include "services/sample_questions.hpp"

namespace tamri::services {

// The table is built on the first call and lives until the program ends, so the span stays valid
// for callers that keep it. A topic has to be one of the constants of the header, as it is matched
// by its whole text.
std::span<const SampleQuestion> sample_questions() {
    // clang-format off
    static const SampleQuestion kQuestions[] = {
        {kLocomotorTopic, "人体最长的骨是哪一块？", {"股骨"}, {"胫骨", "肱骨", "腓骨"}},
        {kLocomotorTopic, "成人的颈椎有几块？", {"7块"}, {"5块", "8块", "12块"}},
        {kLocomotorTopic, "具有齿突的椎骨是哪一块？", {"枢椎"}, {"寰椎", "隆椎", "第1胸椎"}},
        {kLocomotorTopic, "胸骨角两侧平对哪一对肋？", {"第2肋"}, {"第1肋", "第3肋", "第4肋"}},
        {kLocomotorTopic, "人体最大的籽骨是哪一块？", {"髌骨"}, {"豌豆骨", "距骨", "跟骨"}},
        {kLocomotorTopic, "伸膝关节的主要肌是哪一块？", {"股四头肌"}, {"股二头肌", "缝匠肌", "腓肠肌"}},
        {kLocomotorTopic, "平静吸气时最主要的呼吸肌是哪一块？", {"膈"}, {"肋间内肌", "腹直肌", "胸大肌"}},
        {kLocomotorTopic, "哪些骨融合成髋骨？", {"髂骨", "坐骨", "耻骨"}, {"骶骨", "尾骨"}},
        {kLocomotorTopic, "哪些肌的肌腱参与构成肩袖？", {"冈上肌", "冈下肌", "小圆肌", "肩胛下肌"}, {"大圆肌"}},
        {kLocomotorTopic, "哪些骨参与构成膝关节？", {"股骨", "胫骨", "髌骨"}, {"腓骨"}},

        {kVisceraTopic, "人体最大的消化腺是哪一个？", {"肝"}, {"胰", "腮腺", "下颌下腺"}},
        {kVisceraTopic, "胃与十二指肠相接处称为什么？", {"幽门"}, {"贲门", "胃底", "角切迹"}},
        {kVisceraTopic, "右肺通常分为几叶？", {"3叶"}, {"1叶", "2叶", "4叶"}},
        {kVisceraTopic, "阑尾的根部连于哪一段肠管？", {"盲肠"}, {"回肠", "横结肠", "乙状结肠"}},
        {kVisceraTopic, "喉软骨中唯一呈完整环形的是哪一块？", {"环状软骨"}, {"甲状软骨", "会厌软骨", "杓状软骨"}},
        {kVisceraTopic, "肾的结构和功能的基本单位是什么？", {"肾单位"}, {"肾锥体", "肾小盏", "肾柱"}},
        {kVisceraTopic, "肝胰壶腹开口于十二指肠的哪一部？", {"降部"}, {"上部", "水平部", "升部"}},
        {kVisceraTopic, "小肠包括哪些部分？", {"十二指肠", "空肠", "回肠"}, {"盲肠", "直肠"}},
        {kVisceraTopic, "哪些结构出入肾门？", {"肾动脉", "肾静脉", "肾盂"}, {"尿道"}},
        {kVisceraTopic, "哪些器官属于上呼吸道？", {"鼻", "咽", "喉"}, {"气管", "主支气管"}},

        {kVesselsAndNervesTopic, "体循环起于哪个心腔？", {"左心室"}, {"右心室", "左心房", "右心房"}},
        {kVesselsAndNervesTopic, "左房室口周缘附有哪个瓣膜？", {"二尖瓣"}, {"三尖瓣", "主动脉瓣", "肺动脉瓣"}},
        {kVesselsAndNervesTopic, "心的正常起搏点是哪里？", {"窦房结"}, {"房室结", "房室束", "浦肯野纤维"}},
        {kVesselsAndNervesTopic, "人体最长的浅静脉是哪一条？", {"大隐静脉"}, {"小隐静脉", "头静脉", "贵要静脉"}},
        {kVesselsAndNervesTopic, "膈神经的纤维来自哪些脊髓节段？", {"C3-C5"}, {"C1-C2", "C6-C8", "T1-T4"}},
        {kVesselsAndNervesTopic, "脑神经共有多少对？", {"12对"}, {"8对", "10对", "31对"}},
        {kVesselsAndNervesTopic, "肱骨干中段骨折最易损伤哪条神经？", {"桡神经"}, {"尺神经", "正中神经", "腋神经"}},
        {kVesselsAndNervesTopic, "哪些动脉直接发自主动脉弓？", {"头臂干", "左颈总动脉", "左锁骨下动脉"}, {"右颈总动脉", "冠状动脉"}},
        {kVesselsAndNervesTopic, "脑干由哪些部分组成？", {"中脑", "脑桥", "延髓"}, {"小脑", "端脑"}},
        {kVesselsAndNervesTopic, "哪些血管注入右心房？", {"上腔静脉", "下腔静脉", "冠状窦"}, {"肺静脉"}},
    };
    // clang-format on
    return kQuestions;
}

}  // namespace tamri::services

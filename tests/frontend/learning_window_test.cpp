// 学習の記録 and the 熟語帳's memory columns and worksheet on the real main window: the figures
// and the chart the session gives, the chart's points where its data puts them, the PDF of two
// pages with the answers only on the second.
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>

#include "FrontendFixture.h"
#include "app/ChartWidget.h"
#include "app/ControlPainting.h"
#include "app/NotebookWindow.h"
#include "app/SummaryWindow.h"
#include "notebook/Notebook.h"
#include "platform/Cp932.h"

namespace mojimori::testing {
namespace {

// Where the tests leave their pictures to be looked at, when asked (MOJIMORI_SHOTS).
void Keep(const QImage& image, const char* name) {
  if (const char* dir = std::getenv("MOJIMORI_SHOTS")) {
    QDir().mkpath(QString::fromLocal8Bit(dir));
    image.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
  }
}

// A poppler tool's output, run without a shell; empty when it could not run.
QString RunTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

class LearningTest : public FrontendTest {
 public:
  // Four weeks of play before the notebook the window opens on: every other day a round of
  // six, the first four answered and the rest given up.
  void StartWithFourWeeks() {
    Start();
    idioms.assign(game->state().Jukugo.begin(), game->state().Jukugo.begin() + 12);
    window.reset();
    session.reset();
    std::string today;
    Notebook nb(dir.path() / "data" / "Jukugocho.txt", [&today] { return today; });
    ASSERT_EQ(nb.Load(), Notebook::LoadResult::Missing);
    for (int day = 18; day <= 46; day += 2) {
      const int month = day <= 30 ? 11 : 12, dom = day <= 30 ? day : day - 30;
      today = "2026-" + std::to_string(month) + "-" + (dom < 10 ? "0" : "") + std::to_string(dom);
      const std::size_t from = (day / 2) % 2 * 6;
      std::vector<std::u16string> six(idioms.begin() + from, idioms.begin() + from + 6);
      nb.Take({PlayEventKind::Dealt, six});
      for (int k = 0; k < 4; ++k) nb.Take({PlayEventKind::Answered, {six[static_cast<std::size_t>(k)]}});
      nb.Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::GivenUp});
    }
    ASSERT_TRUE(nb.Save());
    Start();
    ASSERT_GT(session->notebook().Days().size(), 20u);
  }
  std::vector<std::u16string> idioms;
};

TEST_F(LearningTest, TheSummaryShowsTheSessionsFiguresAndChartsBothRanges) {
  StartWithFourWeeks();
  const SummaryPage page = session->SummaryNow();
  ASSERT_EQ(page.Figures.size(), 4u);
  EXPECT_EQ(page.Figures[2].Value, u"12語");  // 出会った
  EXPECT_EQ(page.Figures[3].Value, u"1日");   // today played, the day before not
  bool found = false;
  std::vector<QString> values;
  QString reason;
  struct Drawn {
    Chart chart;
    QImage image;
    std::vector<QPointF> learned, due;
  };
  std::vector<Drawn> drawn;
  WhenModalOpens([&](QWidget* modal) {
    if (auto* w = qobject_cast<SummaryWindow*>(modal)) {
      found = true;
      for (QLabel* v : w->FigureValues()) values.push_back(v->text());
      reason = w->Reason()->text();
      QTest::qWait(50);
      Keep(w->grab().toImage(), "summary-desktop.png");
      for (int range = 0; range < 2; ++range) {
        w->Ranges()->button(range)->click();
        ChartWidget* c = w->ChartView();
        Drawn d{c->Shown(), c->grab().toImage().convertToFormat(QImage::Format_RGB32), {}, {}};
        for (std::size_t i = 0; i < d.chart.Learned.size(); ++i) {
          d.learned.push_back(c->PointOf(ChartWidget::Line::Learned, i));
          d.due.push_back(c->PointOf(ChartWidget::Line::Due, i));
        }
        Keep(d.image, range == 0 ? "chart30-desktop.png" : "chart90-desktop.png");
        drawn.push_back(std::move(d));
      }
    }
    modal->close();
  });
  window->Action("Summary1")->trigger();  // one step from the title
  ASSERT_TRUE(found);
  ASSERT_EQ(values.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(values[i], ToQString(page.Figures[i].Value));
  EXPECT_EQ(reason, ToQString(page.LearnedReason));
  ASSERT_EQ(drawn.size(), 2u);
  for (std::size_t range = 0; range < 2; ++range) {
    SCOPED_TRACE(range);
    const Drawn& d = drawn[range];
    EXPECT_EQ(d.chart.Days, kSummaryChartDays[range]);
    EXPECT_EQ(d.chart.Learned, page.Charts[range].Learned);
    EXPECT_EQ(d.chart.Due, page.Charts[range].Due);
    // Each day's dot is painted in its line's colour where its value puts it, and the higher
    // value of a day stands higher.
    int painted = 0, days = 0;
    for (std::size_t i = 0; i < d.learned.size(); ++i) {
      for (auto [at, colour] : {std::pair{d.learned[i], ChartWidget::Colour(ChartWidget::Line::Learned)},
                                std::pair{d.due[i], ChartWidget::Colour(ChartWidget::Line::Due)}}) {
        // The other line's dot may lie over it where both values are equal.
        if (d.chart.Learned[i] == d.chart.Due[i]) continue;
        ++days;
        painted += CountNear(d.image, QRect(at.toPoint() - QPoint(1, 1), QSize(3, 3)), colour, 60) > 0;
      }
      if (d.chart.Learned[i] > d.chart.Due[i]) {
        EXPECT_LT(d.learned[i].y(), d.due[i].y()) << i;
      }
    }
    EXPECT_GT(days, 20);
    EXPECT_GE(painted, days * 9 / 10);  // a dot of one line may sit under the other's line
    // The highest value reaches at most the top of the scale.
    const int most = std::max(*std::max_element(d.chart.Learned.begin(), d.chart.Learned.end()),
                              *std::max_element(d.chart.Due.begin(), d.chart.Due.end()));
    EXPECT_GT(most, 0);
    EXPECT_LE(most, d.chart.Top);
  }
}

TEST_F(LearningTest, TheNotebookShowsTheNextReviewAndTheRecallAndPrintsTheView) {
  StartWithFourWeeks();
  QStringList headers, firstRow;
  QString firstByNextReview, lastMetFirst;
  int orders = 0, dueRows = -1;
  bool printed = false, refused = true;
  const QString pdf = QString::fromStdString((dir.path() / "sheet.pdf").string());
  WhenModalOpens([&](QWidget* modal) {
    if (auto* w = qobject_cast<NotebookWindow*>(modal)) {
      QTableWidget& t = *w->Table();
      for (int c = 0; c < t.columnCount(); ++c) headers << t.horizontalHeaderItem(c)->text();
      for (int c = 0; c < t.columnCount(); ++c) firstRow << t.item(0, c)->text();
      orders = w->OrderBox()->count();
      w->SetOrder(NotebookOrder::NextReview);
      firstByNextReview = t.item(0, 7)->text();
      w->SetFilter(NotebookFilter::Due);
      dueRows = t.rowCount();
      Keep(w->grab().toImage(), "notebook-desktop.png");
      w->SetFilter(NotebookFilter::Met);
      printed = w->PrintTo(pdf);
      // A folder that is not there is told, not taken for printed.
      refused = !w->PrintTo(QString::fromStdString((dir.path() / "no" / "sheet.pdf").string()));
    }
    modal->close();
  });
  window->Action("Notebook1")->trigger();
  ASSERT_EQ(headers.size(), 9);
  EXPECT_EQ(headers[7], QStringLiteral("次の復習"));
  EXPECT_EQ(headers[8], QStringLiteral("覚えぐあい"));
  EXPECT_EQ(orders, 4);
  const MemoryNow first = session->notebook().MemoryOf(game->state().Jukugo[0]);
  ASSERT_TRUE(first.Met);
  EXPECT_EQ(firstRow[7], ToQString(NextReviewText(first)));
  EXPECT_EQ(firstRow[8], ToQString(RecallText(first)));
  EXPECT_TRUE(firstRow[8].endsWith(QLatin1Char('%')) || firstRow[8].endsWith(QStringLiteral("（覚えた）")));
  EXPECT_EQ(firstByNextReview, QStringLiteral("今日"));  // some were last reviewed days ago
  EXPECT_EQ(dueRows, session->notebook().Summary().DueToday);
  EXPECT_GT(dueRows, 0);
  EXPECT_TRUE(refused);
  ASSERT_TRUE(printed);
  ASSERT_FALSE(platform.messages.empty());
  EXPECT_EQ(platform.messages.back(), u"プリントを書き出せませんでした。");

  // Two A4 pages: the meanings on the first, the idioms only on the second.
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
  ASSERT_FALSE(info.isEmpty()) << "pdfinfo (poppler-utils) is needed";
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
  session->SetNotebookFilter(NotebookFilter::Met);
  const Worksheet sheet = session->WorksheetNow();
  ASSERT_EQ(sheet.Items.size(), kWorksheetMost);  // twelve met, a sheet holds ten
  const QString questions = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
  const QString answers = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"), pdf, QStringLiteral("-")});
  const QString reading = ToQString(sheet.Items[0].Yomi);
  EXPECT_TRUE(questions.contains(ToQString(sheet.Title)));
  EXPECT_TRUE(questions.contains(QStringLiteral("名前")));
  EXPECT_FALSE(questions.contains(QStringLiteral("答え")));
  EXPECT_FALSE(questions.contains(reading));
  EXPECT_TRUE(answers.contains(reading));
  EXPECT_TRUE(answers.contains(QStringLiteral("答え")));
  for (const IdiomEntry& e : sheet.Items) {
    EXPECT_FALSE(questions.contains(ToQString(e.Yomi))) << ToUtf8(e.Yomi);
    EXPECT_TRUE(answers.contains(ToQString(e.Yomi))) << ToUtf8(e.Yomi);
  }
  if (const char* shots = std::getenv("MOJIMORI_SHOTS")) {
    const QString dir = QString::fromLocal8Bit(shots);
    QFile::remove(dir + QStringLiteral("/worksheet.pdf"));
    QFile::copy(pdf, dir + QStringLiteral("/worksheet.pdf"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), pdf,
                                         dir + QStringLiteral("/worksheet")});
  }
}

}  // namespace
}  // namespace mojimori::testing

/*
 * Checks how event handlers are attached for a limited time and how a signal's handler may throw.
 * A TKyEventos fills std::function slots and makes signal connections, and it undoes them when it
 * is destroyed or when Soltar is called, sparing a slot that has since been given another handler.
 * The tests destroy the form, the dataset or the TKyEventos in different orders and then trigger
 * the event again. KyConnect is checked for the arguments it passes on and for turning a thrown
 * exception into a message delivered later by the event loop.
 */
#include "KyConnect.h"
#include "KyDBClient.h"
#include "KyEventos.h"
#include "KyGuiTest.h"
#include "controls_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Leaves the cursor on record 1 of 2, so a single Next in a test is a real move that fires the
// scroll events.
void CriarLinhas(TKyClientDataSet& ds)
{
    ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    ds.CreateDataSet();
    for (int id : {1, 2}) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Id")).setAsInteger(id);
        ds.Post();
    }
    ds.First();
}

TEST(TKyEventos, LetsGoOfWhatItSetAndLeavesWhatOthersSetSince)
{
    TKyClientDataSet ds;
    CriarLinhas(ds);
    std::function<bool(int)> pode;
    std::vector<QString> visto;
    {
        TKyEventos eventos;
        eventos.Ligar(ds.AfterScroll, [&](DataSet&) { visto.push_back(QStringLiteral("scroll")); });
        eventos.Ligar(ds.FieldByName(QStringLiteral("Id")).OnValidate,
                      [&](Field& f) { visto.push_back(f.AsString()); });
        // A bare std::function with a result, belonging to no dataset, is hooked and emptied like
        // the others.
        eventos.Ligar(pode, [](int n) { return n > 1; });
        // Hooked twice: the second handler stands, and both entries let go.
        eventos.Ligar(ds.BeforePost, [&](DataSet&) { visto.push_back(QStringLiteral("primeiro")); });
        eventos.Ligar(ds.BeforePost, [&](DataSet&) { visto.push_back(QStringLiteral("segundo")); });
        eventos.Ligar(ds.AfterPost, [](DataSet&) {});
        // Assigned directly, behind the back of eventos, so the slot no longer holds what eventos
        // put there and must survive its end.
        ds.AfterPost = [&](DataSet&) { visto.push_back(QStringLiteral("de outro")); };

        ds.Next();
        ds.Edit();
        ds.FieldByName(QStringLiteral("Id")).setAsInteger(7);
        ds.Post();
        EXPECT_TRUE(pode(2));
        EXPECT_FALSE(pode(1));
        EXPECT_EQ(visto, (std::vector<QString>{"scroll", "7", "segundo", "de outro"}));
    }
    EXPECT_FALSE(ds.AfterScroll);
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("Id")).OnValidate);
    EXPECT_FALSE(pode);
    EXPECT_FALSE(ds.BeforePost);
    ASSERT_TRUE(ds.AfterPost);
}

// A form of the base that owns its dataset and settles it as it goes, after the part above it
// has gone.
class FormBase : public QWidget {
public:
    FormBase() : dsMestre(new TKyClientDataSet(this)) { CriarLinhas(*dsMestre); }
    // Runs after the members of a derived form are gone but before QWidget deletes its children,
    // so dsMestre still exists here and closing it can still fire AfterClose.
    ~FormBase() override { dsMestre->Close(); }
    TKyClientDataSet* dsMestre;
};

// Kept outside the form because it is read after the form is deleted.
int Disparos = 0;

class Tela : public FormBase {
public:
    Tela()
    {
        // The weights tell the events apart: one scroll adds 10 and a close would add 1, so a
        // total of 11 would mean that the close got through.
        FEventos.Ligar(dsMestre->AfterClose, [this](DataSet&) { Disparos += FPesos.at(0); });
        FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) { Disparos += FPesos.at(1); });
    }
    std::vector<int> FPesos{1, 10};
    // Must stay declared after FPesos: members are destroyed in reverse order, so the handlers are
    // let go while the vector they read still exists.
    TKyEventos FEventos;
};

TEST(TKyEventos, AFormGoneBeforeItsBaseDatasetGetsNothingFromIt)
{
    Disparos = 0;
    auto* tela = new Tela;
    tela->dsMestre->Next();
    EXPECT_EQ(Disparos, 10);
    // The base closes its dataset after the screen's vector is freed: ASan would see the read.
    delete tela;
    EXPECT_EQ(Disparos, 10);
}

TEST(TKyEventos, AnEventWhoseObjectWentFirstIsForgotten)
{
    TKyClientDataSet fica;
    CriarLinhas(fica);
    TKyEventos eventos;
    auto* filho = new TKyClientDataSet;
    CriarLinhas(*filho);
    int vezes = 0;
    // Passes the object and a member pointer instead of the slot itself, the form used here for an
    // object that may be deleted before eventos.
    eventos.Ligar(filho, &TKyClientDataSet::AfterScroll, [&](DataSet&) { ++vezes; });
    eventos.Ligar(filho, &DataSet::BeforeScroll, [&](DataSet&) { ++vezes; });
    eventos.Ligar(&fica, &DataSet::AfterScroll, [&](DataSet&) { ++vezes; });
    filho->Next();
    EXPECT_EQ(vezes, 2);
    delete filho;
    // Letting go writes into no freed dataset, and what still lives is let go.
    eventos.Soltar();
    EXPECT_FALSE(fica.AfterScroll);
    fica.Next();
    EXPECT_EQ(vezes, 2);
}

TEST(TKyEventos, ItsConnectionsAreCutWhenItGoesWhileTheReceiverStays)
{
    ErrorCatcher errors;
    QWidget receptor;
    auto* botao = new QPushButton(&receptor);
    int cliques = 0;
    {
        TKyEventos eventos;
        // The receiver outlives eventos, so Qt's own disconnection at the receiver's end cannot be
        // what cuts this one.
        eventos.Conectar(botao, &QPushButton::clicked, &receptor, [&] { ++cliques; });
        botao->click();
        EXPECT_EQ(cliques, 1);
    }
    botao->click();
    EXPECT_EQ(cliques, 1);
}

class Receptor : public QObject {
public:
    void Alternar(bool Marcado) { Estados.push_back(Marcado); }
    std::vector<bool> Estados;
};

TEST(KyConnect, PassesTheSignalsLeadingArgumentsTheHandlerTakes)
{
    ErrorCatcher errors;
    QTreeWidget arvore;
    auto* item = new QTreeWidgetItem(&arvore, {QStringLiteral("Recife")});
    std::vector<QString> visto;
    // Three handlers of one signal take none, one and both of its arguments; Qt calls them in the
    // order of connection, which fixes the order expected below.
    KyConnect(&arvore, &QTreeWidget::itemDoubleClicked, &arvore, [&] { visto.push_back(QStringLiteral("nada")); });
    KyConnect(&arvore, &QTreeWidget::itemDoubleClicked, &arvore,
              [&](QTreeWidgetItem* i) { visto.push_back(i->text(0)); });
    KyConnect(&arvore, &QTreeWidget::itemDoubleClicked, &arvore,
              [&](QTreeWidgetItem* i, int coluna) { visto.push_back(i->text(0) + QString::number(coluna)); });
    Q_EMIT arvore.itemDoubleClicked(item, 3);
    EXPECT_EQ(visto, (std::vector<QString>{"nada", "Recife", "Recife3"}));

    // A signal with Qt's private tag, which it never passes: the handler takes none.
    QTimer relogio;
    relogio.setSingleShot(true);
    int tiques = 0;
    KyConnect(&relogio, &QTimer::timeout, &relogio, [&] { ++tiques; });
    relogio.start(0);
    // The bound on the turns makes a timer that never fires a failed test and not an endless loop.
    for (int i = 0; i < 100 && tiques == 0; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(tiques, 1);

    Receptor r;
    QPushButton botao;
    botao.setCheckable(true);
    KyConnect(&botao, &QPushButton::toggled, &r, &Receptor::Alternar);
    // A checkable button starts unticked, so two clicks pass true and then false.
    botao.click();
    botao.click();
    EXPECT_EQ(r.Estados, (std::vector<bool>{true, false}));
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST(KyConnect, ReportsAThrownErrorThroughTheExceptionEventAndTheSignalReturns)
{
    ErrorCatcher errors;
    QLineEdit edit;
    int depois = 0;
    KyConnect(&edit, &QLineEdit::textChanged, &edit, [](const QString& t) {
        if (t == QLatin1String("x"))
            throw Exception(QStringLiteral("Código inválido: ") + t);
        if (t == QLatin1String("y"))
            throw EAbort();
    });
    // Connected after the handler that throws, so it counts to 2 only if both throws leave the
    // signal free to reach its next handler.
    KyConnect(&edit, &QLineEdit::textChanged, &edit, [&] { ++depois; });
    edit.setText(QStringLiteral("x"));
    edit.setText(QStringLiteral("y"));
    EXPECT_EQ(depois, 2);
    // The error reaches the user once the signal's event has returned; the silent abort never does.
    EXPECT_TRUE(errors.messages.isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(errors.messages, QStringList{QStringLiteral("Código inválido: x")});
}

} // namespace

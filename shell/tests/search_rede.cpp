#include "search_support.h"

#include "DateTime.h"
#include "Field.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyStdCtrls.h"
#include "KyGuiTest.h"
#include "KyZFindDlg.h"
#include "KyZQuery.h"
#include "KyJvWizard.h"
#include "Principal.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uMsgDadosDlg.h"
#include "uPoloSeccionamentoDlg.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The modal window `qual` accepts, once it is up, answered by `act`; closed if the action left it
// open. Other modal windows up meanwhile (the one that opens it) are left alone.
void quandoAbertoSe(std::function<bool(QWidget*)> qual, std::function<void(QDialog*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, qual = std::move(qual), act = std::move(act)] {
        auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!janela || !janela->isVisible() || !qual(janela))
            return;
        timer->stop();
        timer->deleteLater();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        act(janela);
        processarPendentes();
        closeIfOpen(*janela);
    });
    timer->start();
}

template <typename W> void quandoAbertoTipo(std::function<void(W*)> act)
{
    quandoAbertoSe([](QWidget* w) { return qobject_cast<W*>(w) != nullptr; },
                   [act = std::move(act)](QDialog* d) { act(qobject_cast<W*>(d)); });
}

// The search dialog: the window with the search box.
void quandoBusca(std::function<void(QDialog*)> act)
{
    quandoAbertoSe([](QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("edtText")) != nullptr; },
                   std::move(act));
}

// The rows of the entry's statement as a call shapes it, the values of one column in order.
QStringList colunaDaBusca(const QString& entrada, const TChamadaBusca& chamada, const QString& nome)
{
    TKyZReadOnlyQuery q;
    q.setConnection(&DM->ConnectionLeitura);
    q.setSQL(InstrucaoBusca(EntradaDaChamada(EntradaBusca(entrada), chamada), chamada));
    q.Open();
    QStringList valores;
    for (; !q.Eof(); q.Next())
        valores << q.FieldByName(nome).AsString();
    return valores;
}

// Lines 1 and 2 with confirmed and unconfirmed schedules (one without a seat map), a seat map of
// three seats; vehicle types, one composed of others, with the prefixes of line 00012; transfer
// reasons, one inactive, with their classifications; terminals of two sections; a CEEM with two
// poles and one without; trip links.
class BuscaRedeTest : public BuscaFixture {
protected:
    void SetUp() override
    {
        BuscaFixture::SetUp();
        exec({
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (1, '0001', 'Porto Velho'),"
                           " (2, '0002', 'Cacoal'), (3, '0003', 'Vilhena')"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id) VALUES"
                           " (1, '00012', 1, 2), (2, '00034', 1, 3)"),
            QStringLiteral(
                "INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa) VALUES (1, 'CV', 'Convencional'),"
                " (2, 'LE', 'Leito'), (3, 'MX', 'Misto')"),
            QStringLiteral(
                "INSERT INTO TipoVeiculoItem (TipoVeiculo_Id, TipoVeiculo_Id_Componente) VALUES (3, 1), (3, 2)"),
            QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'Três')"),
            QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) VALUES (1, 1), (1, 2), (1, 3)"),
            QStringLiteral(
                "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado,"
                " Intermediario, Seccionamento_Id_Referencia) VALUES"
                " (1, 1, 'Ida', '18:45', 2, 1, 1, 1, 2),"
                " (2, 1, 'Volta', '06:30', 1, NULL, 1, 0, 1),"
                " (3, 2, 'Ida', '12:00', 1, 1, 1, 0, 1),"
                " (4, 1, 'Ida', '09:00', 1, 1, 0, 0, 1)"),
            QStringLiteral(
                "INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (1, 1, 1),"
                " (2, 1, 2)"),
            QStringLiteral(
                "INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id, Prefixo, PrefixoANTT) VALUES"
                " (1, 1, 1, '12-01', NULL), (2, 1, 2, '12-02', 'ANTT-12'), (3, 2, 1, '34-01', NULL)"),
            QStringLiteral(
                "INSERT INTO MotivoBaldeacao (Id, Descricao, Ativo) VALUES (1, 'Pane', 1), (2, 'Atraso', 0)"),
            QStringLiteral(
                "INSERT INTO MotivoBaldeacaoSubTipo (Id, MotivoBaldeacao_Id, Descricao) VALUES (1, 1, 'Motor'),"
                " (2, 1, 'Pneu'), (3, 2, 'Trânsito')"),
            QStringLiteral(
                "INSERT INTO SeccionamentoPDV (Seccionamento_Id, Terminal) VALUES (1, 'PV-01'), (1, 'PV-02'),"
                " (2, 'CA-01')"),
            QStringLiteral(
                "INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) VALUES (1, 5, 3, 700),"
                " (2, 5, 1, 0), (3, 5, 2, 480), (4, 6, 2, 0)"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (1, 'Norte')"),
            QStringLiteral("INSERT INTO CEEM (Id, Codigo, Descricao, Regiao_Id) VALUES (1, 7, 'Rondônia', 1),"
                           " (2, 8, 'Vazia', 1)"),
            QStringLiteral("INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (3, 'Capital', 1), (9, 'Interior', 1)"),
            QStringLiteral("INSERT INTO ViagemVinculo (Id, Viagem_Id_Principal, Viagem_Id_Vinculada) VALUES (4, 1, 2),"
                           " (5, 3, 4)"),
        });
    }
    void TearDown() override
    {
        SetKyZFindSettingsFileName(QString());
        RegistrarAbridor(QStringLiteral("ExibirCadVeiculo"), nullptr);
        RegistrarAbridor(QStringLiteral("ExibirCadPoderConcedente"), nullptr);
    }
};

} // namespace

// The schedule search offers the confirmed schedules by departure time in the row-choice dialog,
// only line, time, direction and vehicle type shown; OK fills the record from the chosen row,
// Cancel leaves it.
TEST_F(BuscaRedeTest, SchedulesThroughTheRowChoiceDialog)
{
    QString titulo;
    QStringList rotulos, linhas, horas;
    quandoAbertoTipo<TFMsgDadosDlg>([&](TFMsgDadosDlg* dlg) {
        titulo = dlg->windowTitle();
        DataSet* ds = dlg->Grid->dataSet();
        for (const auto& f : ds->Fields())
            if (f->Visible())
                rotulos << f->DisplayLabel();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            linhas << ds->FieldByName(QStringLiteral("Linha_Codigo")).AsString();
            horas << ds->FieldByName(QStringLiteral("HoraSaida")).DisplayText();
        }
        ds->First();
        dlg->Grid->setFocus();
        QTest::keyClick(dlg->Grid, Qt::Key_Down);
        QTest::keyClick(dlg->Grid, Qt::Key_Down);
        QTest::keyClick(dlg->Grid, Qt::Key_Return);
    });
    THorario h;
    h.DataSaida = TDateTime::fromDate(2024, 5, 1);
    h.VizoPoltrona.Poltronas = 9;
    ASSERT_TRUE(GetBusca().Horario(h, QString()));
    EXPECT_EQ(titulo, QStringLiteral("Localizar horário"));
    EXPECT_EQ(rotulos, (QStringList{QStringLiteral("Linha"), QStringLiteral("Hora da saída"), QStringLiteral("Sentido"),
                                    QStringLiteral("Tipo de veículo")}));
    // Not the unconfirmed 09:00.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("00012"), QStringLiteral("00034"), QStringLiteral("00012")}));
    EXPECT_EQ(horas, (QStringList{QStringLiteral("06:30"), QStringLiteral("12:00"), QStringLiteral("18:45")}));
    EXPECT_EQ(h.Id, 1);
    EXPECT_EQ(h.HoraSaida, TDateTime::fromTime(18, 45, 0));
    EXPECT_EQ(h.Sentido, QStringLiteral("Ida"));
    EXPECT_EQ(h.Descricao, QStringLiteral("18:45 Ida - 00012 Porto Velho x Cacoal"));
    EXPECT_EQ(h.Linha.Id, 1);
    EXPECT_EQ(h.Linha.Codigo, QStringLiteral("00012"));
    EXPECT_EQ(h.Linha.Descricao, QStringLiteral("Porto Velho x Cacoal"));
    EXPECT_EQ(h.TipoVeiculo.Id, 2);
    EXPECT_EQ(h.TipoVeiculo.Descricao, QStringLiteral("Leito"));
    EXPECT_EQ(h.TipoVeiculo.CategoriaZVD, QStringLiteral("LE"));
    EXPECT_EQ(h.Intermediario, 1);
    EXPECT_EQ(h.VizoPoltrona.Id, 1);
    EXPECT_EQ(h.VizoPoltrona.Descricao, QStringLiteral("Três"));
    EXPECT_EQ(h.VizoPoltrona.Poltronas, 3);
    EXPECT_EQ(h.SeccRef.Id, 2);
    EXPECT_EQ(h.SeccRef.Codigo, QStringLiteral("0002"));
    EXPECT_EQ(h.SeccRef.Nome, QStringLiteral("Cacoal"));
    EXPECT_EQ(h.DataSaida, TDateTime::fromDate(2024, 5, 1));

    // A schedule without a seat map: the map's fields empty. The line's schedules only, by id.
    quandoAbertoTipo<TFMsgDadosDlg>([&](TFMsgDadosDlg* dlg) {
        linhas.clear();
        DataSet* ds = dlg->Grid->dataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            linhas << ds->FieldByName(QStringLiteral("Id")).AsString();
        ds->First();
        dlg->Grid->setFocus();
        QTest::keyClick(dlg->Grid, Qt::Key_Return);
    });
    ASSERT_TRUE(GetBusca().HorarioLinha(h, 1));
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(h.Id, 2);
    EXPECT_EQ(h.VizoPoltrona.Id, 0);
    EXPECT_EQ(h.VizoPoltrona.Descricao, QString());
    EXPECT_EQ(h.VizoPoltrona.Poltronas, 0);

    // By the line's code, a quote in it finding nothing; Cancel leaves the record.
    EXPECT_EQ(
        colunaDaBusca(QStringLiteral("HorarioLinhaCodigo"), {.Codigo = QStringLiteral("00034")}, QStringLiteral("Id")),
        QStringList{QStringLiteral("3")});
    EXPECT_TRUE(colunaDaBusca(QStringLiteral("HorarioLinhaCodigo"), {.Codigo = QStringLiteral("0' OR '1'='1")},
                              QStringLiteral("Id"))
                    .isEmpty());
    const THorario antes = h;
    quandoAbertoTipo<TFMsgDadosDlg>([](TFMsgDadosDlg* dlg) { dlg->btnCancelar->click(); });
    EXPECT_FALSE(GetBusca().Horario(h, QStringLiteral("Horario.Sentido = 'Ida'")));
    EXPECT_EQ(h, antes);
}

// The rows a call's switch, parent or record input selects.
TEST_F(BuscaRedeTest, RowsByTheCallsSwitchParentOrInput)
{
    struct Caso {
        const char* entrada;
        TChamadaBusca chamada;
        const char* coluna;
        QStringList esperado;
    };
    const Caso casos[] = {
        // Only the active reasons, unless the inactive ones are asked for.
        {"MotivoBaldeacao", {.Opcao = false}, "Id", {"1"}},
        {"MotivoBaldeacao", {.Opcao = true}, "Id", {"1", "2"}},
        // The classifications of the reason given, none under an inactive one.
        {"MotivoBaldeacaoSubTipo", {.Id = 1}, "Id", {"1", "2"}},
        {"MotivoBaldeacaoSubTipo", {.Id = 2}, "Id", {}},
        // Every terminal without a section; a section's own; a quote finds nothing.
        {"SeccionamentoPDV", {.Codigo = QString()}, "Terminal", {"PV-01", "PV-02", "CA-01"}},
        {"SeccionamentoPDV", {.Codigo = QStringLiteral("0002")}, "Terminal", {"CA-01"}},
        {"SeccionamentoPDV", {.Codigo = QStringLiteral("0002' OR '1'='1")}, "Terminal", {}},
        // One row per prefix of the line, the regulator's prefix first.
        {"TipoVeiculoLinha", {.Codigo = QStringLiteral("00012")}, "Prefixo_Descricao", {"12-01", "ANTT-12"}},
        // The types not composed of others.
        {"TipoVeiculoSimples", {}, "Id", {"1", "2"}},
        {"TipoVeiculo", {}, "Id", {"1", "2", "3"}},
        // A route's points by their kilometre.
        {"ComplementoRota", {.Id = 5}, "Seccionamento_Codigo", {"0001", "0002", "0003"}},
    };
    for (const Caso& c : casos) {
        QStringList esperado;
        for (const QString& s : c.esperado)
            esperado << s;
        EXPECT_EQ(colunaDaBusca(QString::fromLatin1(c.entrada), c.chamada, QString::fromLatin1(c.coluna)), esperado)
            << c.entrada;
    }

    // The classification search reads the reason from the record.
    TMotivoBaldeacaoSubTipo sub;
    sub.MotivoBaldeacao_Id = 1;
    int linhasGrade = -1;
    quandoBusca([&](QDialog* dlg) {
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("edtText"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        linhasGrade = dlg->findChild<QAbstractItemView*>(QStringLiteral("grdResult"))->model()->rowCount();
        dlg->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    ASSERT_TRUE(GetBusca().MotivoBaldeacaoSubTipo(sub));
    EXPECT_EQ(linhasGrade, 2);
    EXPECT_EQ(sub.Id, 1);
    EXPECT_EQ(sub.Descricao, QStringLiteral("Motor"));
    EXPECT_EQ(sub.MotivoBaldeacao_Id, 1);

    // The trip link's id into the caller's integer, which Cancel leaves.
    int vinculo = 0;
    quandoBusca([&](QDialog* dlg) {
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("edtText"));
        edit->setFocus();
        edit->setText(QStringLiteral("5"));
        QTest::keyClick(edit, Qt::Key_Return);
        dlg->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    ASSERT_TRUE(GetBusca().VinculoHorarioEmX(vinculo));
    EXPECT_EQ(vinculo, 5);
    quandoBusca([](QDialog* dlg) { dlg->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click(); });
    EXPECT_FALSE(GetBusca().VinculoHorarioEmX(vinculo));
    EXPECT_EQ(vinculo, 5);
}

// The vehicle registry is offered while its menu item is enabled, even hidden; the others need
// their item visible too; the company's vehicles never offer it.
TEST_F(BuscaRedeTest, VehicleRegistryOfferedByAnEnabledMenuItem)
{
    RegistrarAbridor(QStringLiteral("ExibirCadVeiculo"), [] {});
    RegistrarAbridor(QStringLiteral("ExibirCadPoderConcedente"), [] {});
    auto janela = std::make_unique<TFPrincipal>();
    // The menu's own item when the window built one, allowed as the login would allow it.
    const auto item = [&](const QString& nome) {
        QAction* a = janela->ItemMenu(nome);
        if (!a) {
            a = new QAction(janela.get());
            a->setObjectName(nome);
        }
        a->setVisible(true);
        a->setEnabled(true);
        return a;
    };
    QAction* veiculo = item(QStringLiteral("mniCadVeiculo"));
    QAction* poder = item(QStringLiteral("mnicdPoderConcedente"));
    const TEntradaBusca& v = EntradaBusca(QStringLiteral("Veiculo"));
    const TEntradaBusca& p = EntradaBusca(QStringLiteral("PoderConcedente"));
    EXPECT_TRUE(OferecerCadastro(p, {.Cad = true}));

    EXPECT_TRUE(OferecerCadastro(v, {.Cad = true}));
    EXPECT_FALSE(OferecerCadastro(EntradaBusca(QStringLiteral("VeiculoEmpresa")), {.Cad = true}));
    veiculo->setVisible(false);
    poder->setVisible(false);
    EXPECT_TRUE(OferecerCadastro(v, {.Cad = true}));
    EXPECT_FALSE(OferecerCadastro(v, {.Cad = false}));
    EXPECT_FALSE(OferecerCadastro(p, {.Cad = true}));
    veiculo->setEnabled(false);
    EXPECT_FALSE(OferecerCadastro(v, {.Cad = true}));
}

// The goals' and the integrated systems' registries have no menu item: offered while their openers
// are in the program (the goals' search, which takes no Cad, always; the systems' with Cad).
TEST_F(BuscaRedeTest, RegistriesWithoutMenuItemOfferedByTheirOpeners)
{
    const TEntradaBusca& meta = EntradaBusca(QStringLiteral("Meta"));
    const TEntradaBusca& sistema = EntradaBusca(QStringLiteral("SistemaIntegrado"));
    RegistrarAbridor(QStringLiteral("ExibirCadMeta"), {});
    RegistrarAbridor(QStringLiteral("ExibirCadSistemaIntegrado"), {});
    EXPECT_FALSE(OferecerCadastro(meta, {}));
    EXPECT_FALSE(OferecerCadastro(sistema, {.Cad = true}));
    RegistrarAbridor(QStringLiteral("ExibirCadMeta"), [] {});
    RegistrarAbridor(QStringLiteral("ExibirCadSistemaIntegrado"), [] {});
    EXPECT_TRUE(OferecerCadastro(meta, {}));
    EXPECT_TRUE(OferecerCadastro(sistema, {.Cad = true}));
    EXPECT_FALSE(OferecerCadastro(sistema, {.Cad = false}));
    RegistrarAbridor(QStringLiteral("ExibirCadMeta"), {});
    RegistrarAbridor(QStringLiteral("ExibirCadSistemaIntegrado"), {});
}

// The sections of a CEEM's chosen poles as a filter; nothing when no CEEM is chosen; a refusal
// when no pole is chosen.
TEST_F(BuscaRedeTest, ListaPoloFiltersByTheChosenPoles)
{
    // Picks the CEEM of that code in the search, then answers the pole dialog with `polos`.
    const auto escolher = [](const QString& codigo, std::function<void(TFPoloSeccionamentoDlg*)> polos) {
        quandoBusca([codigo, polos](QDialog* dlg) {
            auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("edtText"));
            edit->setFocus();
            edit->setText(codigo);
            QTest::keyClick(edit, Qt::Key_Return);
            if (polos)
                quandoAbertoTipo<TFPoloSeccionamentoDlg>(polos);
            dlg->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        });
    };

    TCEEM ceem;
    escolher(QStringLiteral("7"),
             [](TFPoloSeccionamentoDlg* dlg) { dlg->Assistente->clickButton(TKyJvWizardButtonKind::Finish); });
    EXPECT_EQ(
        dm.Verificar_ListaPolo(ceem),
        QStringLiteral("Seccionamento.Id IN (SELECT Seccionamento_Id FROM PoloSeccionamento WHERE Polo_Id IN (3,9))"));
    EXPECT_EQ(ceem.Id, 1);
    EXPECT_EQ(ceem.Descricao, QStringLiteral("Rondônia"));

    // Every pole unticked.
    escolher(QStringLiteral("7"), [](TFPoloSeccionamentoDlg* dlg) {
        dlg->navDesmarcarTodosClick();
        dlg->Assistente->clickButton(TKyJvWizardButtonKind::Finish);
    });
    EXPECT_EQ(erroDe([&] { dm.Verificar_ListaPolo(ceem); }),
              QStringLiteral("Nenhum dos polos disponíveis para a CEEM escolhido!"));

    // A CEEM without poles: the dialog lists none and is cancelled.
    escolher(QStringLiteral("8"), [](TFPoloSeccionamentoDlg* dlg) { dlg->reject(); });
    EXPECT_EQ(erroDe([&] { dm.Verificar_ListaPolo(ceem); }),
              QStringLiteral("Nenhum dos polos disponíveis para a CEEM escolhido!"));

    // No CEEM chosen: an empty filter, no pole dialog.
    quandoBusca([](QDialog* dlg) { dlg->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click(); });
    EXPECT_EQ(dm.Verificar_ListaPolo(ceem), QString());
}

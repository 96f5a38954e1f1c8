// The marketing statements' screens offscreen: each period check stopping the wizard on its
// field, the export of each statement with its formats, the grids' language file applied when it
// is there, and the personal-data access-log rows of opening the confirmations and of each
// listing of the completeness statement.

#include "KyDBGrid.h"
#include "KyGridComandos.h"
#include "KyGridExport.h"
#include "KyGridTexts.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "Wizard.h"
#include "uAgenciaDigitalDemonstrativoAtendimentos.h"
#include "uAgenciaDigitalIndicadores.h"
#include "uBilhetes.h"
#include "uConsultaDlg.h"
#include "uRelCarrinhoAbandonadoEcommerce.h"
#include "uRelComportamentoComprasCliente.h"
#include "uRelConfirmacaoConta.h"
#include "uRelEstatisticaPassageiro.h"

#include "demonstrativos_apoio.h"

#include <QAction>
#include <QGroupBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScopeGuard>

namespace {

using namespace demonstrativosApoio;
using K = TKyJvWizardButtonKind;

// Fixture for the statement wizards: the tests open a screen, fill its period, press Next through
// Avancar and then look at the error text and the active page. LogsLGPD reads the access log
// straight from the table.
class Telas : public DemonstrativosTeste {
protected:
    // The wizard moved on; the first error it showed, if any.
    QString Avancar(TFBaseAss* tela)
    {
        // Errors of earlier clicks are dropped first, so a second refusal in the same test cannot
        // be mistaken for the first one.
        m.erros.clear();
        tela->Assistente->clickButton(K::Next);
        kyforms::Processar();
        // With no error shown, value(0) gives an empty string, so comparing the result with
        // QString() means the click raised nothing. The active page has to be checked apart.
        return m.erros.value(0);
    }
    // Matches system, operation and title exactly. The tests compare absolute counts, so no row
    // with the same title may be there when a test begins.
    int LogsLGPD(const QString& Texto)
    {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD WHERE Sistema = 'Tramela ZoriDiruvi'"
                                     " AND Operacao = 'LGPD - Visualizou o relatório' AND Texto = :T"),
                      {{"T", Texto}});
    }
    Mensagens m;
};

TEST_F(Telas, CarrinhosEConfirmacoes)
{
    TFRelCarrinhoAbandonadoEcommerce* carrinhos = ExibirRelCarrinhoAbandonadoEcommerce();
    EXPECT_EQ(carrinhos->popDados->Options().Filter, KyExportFilterXlsx2007());
    EXPECT_EQ(carrinhos->popDados->ExportAction()->text(), QStringLiteral("Exportar TXT"));
    // A default TDateTime leaves the date blank, and the refusal names the field by its caption.
    carrinhos->edtDataFinal->setDate(TDateTime());
    EXPECT_EQ(Avancar(carrinhos), QStringLiteral("O campo 'Data final' não pode ficar em branco."));
    // January 2030 passes the period check, so the click gets as far as the query. That finds no
    // cart, and the wizard stays on its first page.
    carrinhos->edtDataFinal->setDate(TDateTime::fromDate(2030, 1, 31));
    carrinhos->edtDataInicial->setDate(TDateTime::fromDate(2030, 1, 1));
    EXPECT_EQ(Avancar(carrinhos), QStringLiteral("A consulta não retornou dados."));
    EXPECT_EQ(carrinhos->Assistente->activePage(), carrinhos->pagMestre);
    carrinhos->close();

    const QString titulo = QStringLiteral("Relatório de confirmação de contas e reenvio de email");
    TFRelConfirmacaoConta* contas = ExibirRelConfirmacaoConta();
    // The row is written by the opening itself, before any period is run.
    EXPECT_EQ(LogsLGPD(titulo), 1);
    EXPECT_EQ(contas->popDados->Options().Filter, KyExportFilterXlsx2007());
    EXPECT_EQ(contas->edtDataInicial->Date().toQDate().daysTo(contas->edtDataFinal->Date().toQDate()), 30);
    // The row is at 10:00 on 1 February, the last day of the period accepted below. It is found
    // only if the final date takes in its whole day and does not stop at midnight.
    Exec(QStringLiteral("INSERT INTO TransacaoFidelidadeEmail (Email, Tentativas, DataHoraRegistro) VALUES"
                        " ('zz@exemplo.com', 2, '2030-02-01 10:00')"));
    // The limit is on the distance between the dates: 1 January to 2 February is 32 days and is
    // refused, to 1 February is 31 and passes.
    contas->edtDataInicial->setDate(TDateTime::fromDate(2030, 1, 1));
    contas->edtDataFinal->setDate(TDateTime::fromDate(2030, 2, 2));
    EXPECT_EQ(Avancar(contas), QStringLiteral("O intervalo não pode ser maior que 31 dias!"));
    contas->edtDataFinal->setDate(TDateTime::fromDate(2030, 2, 1));
    EXPECT_EQ(Avancar(contas), QString());
    ASSERT_EQ(contas->Assistente->activePage(), contas->pagResultado);
    EXPECT_FALSE(contas->isMaximized());
    EXPECT_EQ(contas->cdsDados->RecordCount(), 1);
    delete contas;
    // Another opening, another row; running the statement writes none.
    delete ExibirRelConfirmacaoConta();
    EXPECT_EQ(LogsLGPD(titulo), 2);
}

TEST_F(Telas, ComportamentoDeCompras)
{
    TFRelComportamentoComprasCliente* tela = ExibirRelComportamentoComprasCliente();
    EXPECT_EQ(tela->popDados->Options().Filter, KyExportFilterXls());
    EXPECT_FALSE(tela->navDetalhesPassagem->isVisible());
    EXPECT_FALSE(tela->navEnviarPromocao->isEnabled());
    // The combo already holds "Anual" while disabled; the check box only opens it for choosing.
    EXPECT_FALSE(tela->cbxFrequenciaMinima->isEnabled());
    EXPECT_EQ(tela->cbxFrequenciaMinima->Text(), QStringLiteral("Anual"));
    tela->chkCalcularFrequencia->click();
    EXPECT_TRUE(tela->cbxFrequenciaMinima->isEnabled());
    // 1 January to 1 February is 31 days, one over the limit of this screen.
    tela->edtDataInicial->setDate(TDateTime::fromDate(2030, 1, 1));
    tela->edtDataFinal->setDate(TDateTime::fromDate(2030, 2, 1));
    EXPECT_EQ(Avancar(tela), QStringLiteral("O período não pode ser superior a 30 dias."));
    EXPECT_EQ(tela->Assistente->activePage(), tela->pagMestre);
    // The refused dates stay as they are. With a client filled in, the same 31 days are accepted
    // on the next click. Validate also pads the code to ten digits, 9735 becoming 0000009735.
    tela->edtCliente_Id->setText(QStringLiteral("9735"));
    tela->edtCliente_Id->Validate();
    EXPECT_EQ(tela->edtCliente_Id->Text(), QStringLiteral("0000009735"));
    // The window keeps its size on the result page and back.
    const QSize tamanho = tela->size();
    EXPECT_EQ(Avancar(tela), QString());
    EXPECT_EQ(tela->Assistente->activePage(), tela->pagResultado);
    EXPECT_FALSE(tela->isMaximized());
    EXPECT_EQ(tela->size(), tamanho);
    // An empty result still opens the result page here, while the abandoned carts statement stays
    // on its first page with a message.
    EXPECT_TRUE(tela->cdsDados->IsEmpty());
    tela->Assistente->clickButton(K::Back);
    kyforms::Processar();
    EXPECT_EQ(tela->size(), tamanho);
    tela->close();
}

TEST_F(Telas, EstatisticaEListagens)
{
    // One ticket sold on 10 January through agency 9734 and tied to person 9901 by its complement
    // row. This is the single record the "Passagens" listing must return.
    Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (9901, 'Fisica', 'ZZ COMPRADOR')"));
    const int id = Bilhete(QStringLiteral("0000009901"), QStringLiteral("Venda, TipoBilh, SitBilh, CodAgExt"),
                           QStringLiteral("'2030-01-10', '01', 'N', '9734'"));
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, Pessoa_Id) VALUES (:I, 9901)"), {{"I", id}});
    TFRelEstatisticaPassageiro* tela = ExibirRelEstatisticaPassageiro();
    // These 31 days are refused although an agency is filled in: unlike the client of the
    // purchases statement, it does not lift the limit. Ending on 31 January leaves 30 days, which
    // pass.
    tela->edtDataInicial->setDate(TDateTime::fromDate(2030, 1, 1));
    tela->edtDataFinal->setDate(TDateTime::fromDate(2030, 2, 1));
    tela->edtAgencia_Codigo->setText(QStringLiteral("9734"));
    tela->edtAgencia_Codigo->Validate();
    EXPECT_EQ(Avancar(tela), QStringLiteral("O período não pode ser superior a 30 dias."));
    tela->edtDataFinal->setDate(TDateTime::fromDate(2030, 1, 31));
    EXPECT_EQ(Avancar(tela), QString());
    ASSERT_EQ(tela->Assistente->activePage(), tela->pagResultado);
    EXPECT_EQ(tela->pagResultado->subtitle(), QStringLiteral("Período de 01/01/2030 até 31/01/2030"));

    const QString titulo = QStringLiteral("Relatório de estatísticas de dados de passageiros");
    QString janela;
    // The handler has to be in place before Listar, which opens a modal dialog. It keeps the title
    // and cancels; if no dialog came up, janela would stay empty and the title check would fail.
    whenModal([&](QWidget* w) {
        if (auto* d = qobject_cast<TFConsultaDlg*>(w)) {
            janela = d->windowTitle();
            d->setModalResult(mrCancel);
            closeIfOpen(*d);
        }
    });
    // Cancelling the dialog does not turn the result into false, and the access row is written all
    // the same.
    EXPECT_TRUE(tela->Listar(false));
    EXPECT_EQ(janela, QStringLiteral("Passagens"));
    EXPECT_EQ(tela->cdsListagem->RecordCount(), 1);
    EXPECT_EQ(LogsLGPD(titulo + QStringLiteral(" / Passagens")), 1);
    // Nobody registered by the agency's users: the message, and no row in the log.
    EXPECT_EQ(Erro([&] { tela->Listar(true); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(LogsLGPD(titulo + QStringLiteral(" / Novos cadastros")), 0);
    tela->close();
}

TEST_F(Telas, ArquivoDeTextosDasGrades)
{
    const QString arquivo =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(KyGridTextsFileName));
    {
        // The inner block destroys the QFile, which flushes and closes it, before the screen is
        // opened.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[1046]\r\nKyGradeContarRegistros=Quantos registros\r\n");
    }
    // The file lies beside the test program, where other tests' grids would find it too, so it is
    // removed even when the expectation fails.
    auto apagar = qScopeGuard([&] { QFile::remove(arquivo); });
    TFAgenciaDigitalIndicadores* tela = ExibirAgenciaDigitalIndicadores();
    QStringList textos;
    for (QAction* a : tela->popReservas->Menu()->actions())
        textos << a->text();
    // Only the replaced caption is looked for among the menu's entries; on failure the whole menu
    // is printed.
    EXPECT_TRUE(textos.contains(QStringLiteral("Quantos registros"))) << textos.join(QLatin1Char('|')).toStdString();
    tela->close();
}

// The tele-sale screen as the test sees it: the ids it was opened with.
class TelevendaVista : public IAbrirAlp {
public:
    explicit TelevendaVista(QStringList& Abertas) : m_abertas(Abertas) {}
    void AbrirAlp(const QString& Alp_Id) override { m_abertas << Alp_Id; }

private:
    // The list belongs to the test and must outlive the registered service, which writes to it
    // through this reference.
    QStringList& m_abertas;
};

TEST_F(Telas, DemonstrativoDeAtendimentos)
{
    Exec(QStringLiteral("INSERT INTO Alp (Id, Numero, Tipo, Confirmada, DataRegistro, Pessoa_Id_AgenteEmitente,"
                        " Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino) VALUES"
                        " (9971, 71, 'Televenda', 1, '2030-01-10', 9791, 9790, 9734)"));
    Exec(QStringLiteral("INSERT INTO AlpPassagem (ALP_Id, Quantidade, Tarifa) VALUES (9971, 2, 30)"));
    // The right is set before the screen is opened, and the second half of the test opens a new
    // screen after granting it.
    kyforms::Direito("actMostrarGrupoTotalizacao", false);
    TFAgenciaDigitalDemonstrativoAtendimentos* tela = ExibirAgenciaDigitalDemonstrativoAtendimentos();
    // isHidden tells whether the panel itself was hidden; isVisible would also be false while a
    // page around it is not showing.
    EXPECT_TRUE(tela->grpTotais->isHidden());
    EXPECT_FALSE(tela->navDetalheAlp->isVisible());
    EXPECT_EQ(tela->popDados->Options().Filter, KyExportFilterXls());
    // Without a number the dates and an agency are required.
    EXPECT_EQ(Avancar(tela), QString());
    EXPECT_EQ(tela->Assistente->activePage(), tela->pagAgencias);
    EXPECT_EQ(Avancar(tela), QStringLiteral("O campo 'Data de venda inicial' não pode ficar em branco."));
    // With the dates filled in, the next missing item is reported: the dates are checked before
    // the agency group.
    tela->edtDataInicial->setDate(TDateTime::fromDate(2030, 1, 10));
    tela->edtDataFinal->setDate(TDateTime::fromDate(2030, 1, 10));
    EXPECT_EQ(Avancar(tela), QStringLiteral("É obrigatório informar um grupo de agências."));
    tela->Assistente->clickButton(K::Back);
    kyforms::Processar();
    // A typed issuing agency: the agency page is passed over.
    tela->edtAgenciaEmitente_Codigo->setText(QStringLiteral("4000"));
    tela->edtAgenciaEmitente_Codigo->Validate();
    EXPECT_EQ(tela->edtAgenciaEmitente_Nome->Text(), QStringLiteral("ZZ AGENCIA DIGITAL"));
    // With this page disabled, a single click goes from the first page to the result, using the
    // dates typed before.
    EXPECT_FALSE(tela->pagAgencias->isPageEnabled());
    EXPECT_EQ(Avancar(tela), QString());
    ASSERT_EQ(tela->Assistente->activePage(), tela->pagResultado);
    // One sale of 2 seats at 30 each: the count is 1 and the pending amount 60,00.
    EXPECT_EQ(tela->edtQuantidadeVendas->Text(), QStringLiteral("1"));
    EXPECT_EQ(tela->edtPassagensPendentes->Text(), QStringLiteral("60,00"));

    QStringList abertas;
    TServico<IAbrirAlp>::Registrar(QStringLiteral("AbrirTelevenda"), std::make_unique<TelevendaVista>(abertas));
    // Declared after the list, so it runs before the list is destroyed, and also when an
    // expectation fails.
    auto remover = qScopeGuard([] { TServico<IAbrirAlp>::Remover(QStringLiteral("AbrirTelevenda")); });
    EXPECT_TRUE(tela->navDetalheAlp->isVisible());
    tela->navDetalheAlpClick();
    EXPECT_EQ(abertas, QStringList{QStringLiteral("9971")});
    delete tela;

    // The totals panel for a user granted it; a number alone runs the statement.
    kyforms::Direito("actMostrarGrupoTotalizacao", true);
    tela = ExibirAgenciaDigitalDemonstrativoAtendimentos();
    EXPECT_FALSE(tela->grpTotais->isHidden());
    tela->edtNumero->setText(QStringLiteral("71"));
    // No issuing agency is typed, so the agency page is not passed over and two clicks are needed.
    // The second would be refused for its dates if the number were not filled in.
    EXPECT_EQ(Avancar(tela), QString());
    EXPECT_EQ(Avancar(tela), QString());
    EXPECT_EQ(tela->Assistente->activePage(), tela->pagResultado);
    delete tela;
}

} // namespace

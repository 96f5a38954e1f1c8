// The agency voucher screen offscreen: a new remittance with its right, its type dialog and the
// partner-agency check; the computerised flag; the posting checks; the cash and discount limits;
// the client and collector rules wired to their fields and edits; the locate refusal of an expired
// voucher; the opener's id; the delete rules; the issued tickets page.

#include "telaalp_apoio.h"

#include "AgenciaAlp.h"
#include "Formats.h"
#include "KyDBGrid.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "ResourceStrings.h"
#include "KyDBClient.h"
#include "uALPPassagemDlg.h"
#include "uBilhetes.h"
#include "uDetalhePassagem.h"
#include "uServicos.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace telaAlpTeste {
namespace {

using kyforms::Erro;

const QString SSemRemessa = QStringLiteral("Você não tem permissão para emitir ALP tipo \"Remessa\"");
const QString SParceira = QStringLiteral("Módulo não habilitado para este seccionamento!");
const QString SIguais = QStringLiteral("A agência de destino não pode ser igual a agência de origem.");
const QString SDataMaior = QStringLiteral("Data de operação não pode ser maior do que a data atual.");
// The carriage return belongs to the expected text. Errors are compared as whole strings, so
// moving the line break in the screen's message fails the cases just as changing a word would.
const QString SDescontoInvalido =
    QStringLiteral("Valor inválido para o desconto!\rFaixa de desconto permitida: 0% até 100% do valor");
const QString SDescontoLimite = QStringLiteral("Desconto Não permitido!\rLimite máximo excedido.");

// A new remittance: its type chosen in the dialog.
void novaRemessa(TFAlpAgencia* f)
{
    // The answer has to be queued before Append, because Append itself opens the type dialog.
    // Index 0 picks "Remessa", the one choice the dialog offers in these tests. On return the data
    // set is inserting and nothing is saved yet, so the caller must either post or cancel.
    Janelas janelas;
    janelas.escolher(0);
    f->dsMestre->Append();
}

TEST_F(TelaAlpTest, ATelaAbreVaziaComSuasPaginasEOMenu)
{
    TFAlpAgencia* f = tela();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("ALP - Autorização para Liberação de Passagem"));
    EXPECT_EQ(f->Assistente->button(WizardButtonKind::Finish)->text(), QStringLiteral("Confirmar"));
    QStringList paginas;
    // Name, title and subtitle go into one string per page, so the single comparison below also
    // fixes the order and number of the pages.
    for (WizardPage* p : f->Assistente->pages())
        paginas << p->objectName() + QLatin1Char(':') + p->title() + QLatin1Char('/') + p->subtitle();
    EXPECT_EQ(paginas, (QStringList{
                           QStringLiteral("pagMestre:Principal/Informe os dados principais da ALP"),
                           QStringLiteral("pagAlpManual:ALP Manual/Dados da ALP Manual"),
                           QStringLiteral("pagItinerarios:Itinerários/Informe o(s) itinerário(s) da ALP."),
                           QStringLiteral("pagFechamento:Fechamento/Informa os dados para efetuar o fechamento da ALP"),
                           QStringLiteral("pagValidade:Validade/Dados da validade da ALP."),
                           QStringLiteral("pagContestada:Contestada/Informações da contestação."),
                           QStringLiteral("pagDevolucao:Devolução/Dados da devoluçã da ALP."),
                           QStringLiteral("pagContraPartida:Contra partida/Dados da contra partida da ALP."),
                           QStringLiteral("pagPassagens:Passagens/Dados da passagem emitida."),
                       }));
    // The data set is open but holds no row. Its starting filter, "Alp.Id IS NULL", matches
    // nothing; the cancel at the end of the next test is expected to come back to that same
    // filter.
    EXPECT_TRUE(f->dsMestre->Active());
    EXPECT_TRUE(f->dsMestre->IsEmpty());
    for (WizardPage* p : f->Assistente->pages()) {
        // One comparison covers both sides: the main page must be enabled and the other pages
        // disabled while no voucher is loaded.
        EXPECT_EQ(p->isPageEnabled(), p == f->pagMestre) << p->objectName().toStdString();
        EXPECT_TRUE(p->visibleButtons().contains(WizardButtonKind::Finish)) << p->objectName().toStdString();
    }
    EXPECT_TRUE(f->pagMestre->visibleButtons().contains(WizardButtonKind::Next));
    // Shown at its fixed size, the main page's last rows are whole.
    f->show();
    // Heights are compared only after show(), since a layout gives its widgets their final size
    // when the window is shown. A row squeezed below its minimum hint would be cut off on the
    // fixed-size form.
    for (QWidget* w :
         std::initializer_list<QWidget*>{f->edtPessoa_CPFCNPJ_Cliente, f->edtColetorNome, f->edtColetorTelefone})
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
    // The registry's list-wide items are gone; print and the hidden reports remain.
    EXPECT_FALSE(f->mniMostrarTodosRegistros->isVisible());
    EXPECT_FALSE(f->mniFiltroPersonalizado->isVisible());
    EXPECT_FALSE(f->mniFiltroSQL->isVisible());
    EXPECT_EQ(f->mniImprimir->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // A menu's own isVisible() is false whenever it is not popped up, which would prove nothing
    // here. Its menuAction() tells whether the entry appears in the parent menu.
    EXPECT_FALSE(f->mniRelatorios->menuAction()->isVisible());
    EXPECT_EQ(f->mniTotalPorAgencia->text(), QStringLiteral("Total por agência"));
}

TEST_F(TelaAlpTest, NovaRemessaPedeODireitoEOTipoECancelarNaoDeixaRegistro)
{
    // Collects the errors reported to the user for as long as it lives. Erro returns the text of
    // an error raised inside its lambda, so the final check that erros is empty covers those that
    // came out another way.
    kyforms::Mensagens mensagens;
    TFAlpAgencia* f = tela();
    // The right is tested with no dialog answer prepared, because the refusal is expected from
    // Append before a type is chosen. The data set must be back in browse state with no half-made
    // row.
    direito("actPermitirEmissaoRemessaDinheiro", false);
    EXPECT_EQ(Erro([&] { f->dsMestre->Append(); }), SSemRemessa);
    EXPECT_EQ(f->dsMestre->State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(f->dsMestre->IsEmpty());

    direito("actPermitirEmissaoRemessaDinheiro", true);
    {
        Janelas janelas;
        // An answer of -1 cancels the dialog. Append then ends in a silent abort, which Erro gives
        // as "(abort)"; that differs both from a refusal with a message and from std::nullopt,
        // which means success.
        janelas.escolher(-1);
        EXPECT_EQ(Erro([&] { f->dsMestre->Append(); }), QStringLiteral("(abort)"));
        EXPECT_EQ(janelas.titulos, QStringList{QStringLiteral("Tipo ALP")});
        EXPECT_EQ(janelas.escolhas, QStringList{QStringLiteral("Remessa")});
    }
    EXPECT_EQ(f->dsMestre->State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(f->dsMestre->IsEmpty());

    novaRemessa(f);
    // An assertion rather than an expectation, since the checks below read or write the new record
    // and mean nothing if the insert did not start.
    ASSERT_EQ(f->dsMestre->State(), TDataSetState::dsInsert);
    // The reference day comes from the section's clock, not from the machine's, because the two
    // may be on different days.
    const TDateTime hoje = dm.Seccionamento_DataHora().datePart();
    // The time of day is dropped and the day number kept, so a default holding the current time
    // still equals the reference day.
    const auto data = [&](const char* nome) { return f->dsMestre->FieldByName(nome).AsDateTime().datePart().value(); };
    EXPECT_EQ(campo(f, "Tipo"), QStringLiteral("Remessa"));
    EXPECT_EQ(campo(f, "Emissor"), QStringLiteral("Dorvale"));
    // The field shows "SIM" while the table keeps 1, as the stored row below shows. Tests that
    // type into the flag use the shown words, and those that build rows in SQL use the number.
    EXPECT_EQ(f->dsMestre->FieldByName("Informatizada").DisplayText(), QStringLiteral("SIM"));
    EXPECT_EQ(data("DataOperacao"), hoje.value());
    EXPECT_EQ(data("DataRegistro"), hoje.value());
    // Validity runs 30 days from the section's day: a remittance made on 1 March is valid until 31
    // March.
    EXPECT_EQ(data("DataValidade"), hoje.value() + 30);
    EXPECT_EQ(campo(f, "AgenciaEmitente_Codigo") + QLatin1Char('/') + campo(f, "AgenteEmitente_Codigo")
                  + QLatin1Char('/') + campo(f, "AgenteEmitente_Nome"),
              QStringLiteral("0002/000031/Maria"));
    // A new voucher starts with the collector's edits on the typed fields. They move to the
    // registered person's fields only when a registered document is entered.
    EXPECT_EQ(f->edtColetorDocumento->DataField(), QStringLiteral("PessoaPassageiro_DoctoAlp"));
    for (WizardPage* p : {f->pagItinerarios, f->pagFechamento, f->pagPassagens})
        EXPECT_TRUE(p->isPageEnabled());
    EXPECT_FALSE(f->pagAlpManual->isPageEnabled()) << "computerised";
    EXPECT_FALSE(f->pagDevolucao->isPageEnabled());

    // The typed code is padded with zeros to four digits before it is looked up, so "3" finds
    // section 0003.
    digitar(f, "AgenciaDestino_Codigo", QStringLiteral("3"));
    EXPECT_EQ(campo(f, "AgenciaDestino_Codigo"), QStringLiteral("0003"));
    digitar(f, "Pessoa_CPFCNPJ_Cliente", QStringLiteral("12345678909"));
    digitar(f, "PessoaPassageiro_NomeAlp", QStringLiteral("CARLOS RETIRA"));
    digitar(f, "ValorDinheiro", QStringLiteral("150"));
    ASSERT_EQ(Erro([&] { f->dsMestre->Post(); }), std::nullopt);
    const int id = f->AlpAtual();
    ASSERT_GT(id, 0);
    // CONCAT_WS skips NULL arguments, so a column left NULL would shorten the text and fail the
    // comparison. Numero is expected to be NULL, hence the IFNULL that turns it into a visible
    // dash. The row reads: computerised 1, confirmed 0, from section 2 to section 3, agent 31,
    // client 41.
    EXPECT_EQ(coluna(id, "CONCAT_WS('/', Tipo, Informatizada, Confirmada, Seccionamento_Id_AgenciaEmitente,"
                         " Seccionamento_Id_AgenciaDestino, Pessoa_Id_AgenteEmitente, Pessoa_Id_Cliente,"
                         " Pessoa_Nome_Destino, ValorDinheiro, IFNULL(Numero, '-'), Emissor, Idoso)"),
              QStringLiteral("Remessa/1/0/2/3/31/41/CARLOS RETIRA/150.0000/-/Dorvale/0"));
    EXPECT_EQ(campo(f, "Total"), QStringLiteral("150"));

    // A new one cancelled leaves the screen empty, as it opened.
    novaRemessa(f);
    // Cancelling a new voucher must not fall back to the one saved just before. The filter returns
    // to the one that matches no row, and the screen is empty again.
    f->dsMestre->Cancel();
    EXPECT_TRUE(f->dsMestre->IsEmpty());
    EXPECT_EQ(f->dsMestre->Metadata().Filter(), QStringLiteral("Alp.Id IS NULL"));
    EXPECT_EQ(mensagens.erros, QStringList());
}

TEST_F(TelaAlpTest, AgenciaParceiraNaoCriaRemessa)
{
    kyforms::Mensagens mensagens;
    // Section 2 is the issuer of new vouchers in these tests, so this active row makes the issuing
    // agency itself a partner.
    exec({QStringLiteral("INSERT INTO SeccionamentoCartaoKycard (Seccionamento_Id, Ativo) VALUES (2, 1)")});
    TFAlpAgencia* f = tela();
    Janelas janelas;
    janelas.escolher(0);
    EXPECT_EQ(Erro([&] { f->dsMestre->Append(); }), SParceira);
    // The dialog was shown and answered before the refusal, so the partner check runs after the
    // type is chosen. It still runs before a record exists: the data set stays browsing and the
    // table empty.
    EXPECT_EQ(janelas.titulos, QStringList{QStringLiteral("Tipo ALP")});
    EXPECT_EQ(janelas.escolhas, QStringList{QStringLiteral("Remessa")});
    EXPECT_EQ(f->dsMestre->State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(f->dsMestre->IsEmpty());
    EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM Alp")), QStringLiteral("0"));
}

TEST_F(TelaAlpTest, InformatizadaEsvaziaOuPreencheAAgenciaETravaOsCampos)
{
    TFAlpAgencia* f = tela();
    novaRemessa(f);
    // Joins agency id, code and name with the agent's code. An emptied agency leaves its three
    // parts blank but keeps the slashes, so "///000031" means no agency and agent 000031 still in
    // place.
    const auto emitente = [&] {
        return campo(f, "AgenciaEmitente_Id") + QLatin1Char('/') + campo(f, "AgenciaEmitente_Codigo") + QLatin1Char('/')
               + campo(f, "AgenciaEmitente_Nome") + QLatin1Char('/') + campo(f, "AgenteEmitente_Codigo");
    };
    EXPECT_TRUE(f->edtAgenciaEmitente_Codigo->ReadOnly());
    EXPECT_FALSE(f->edtAgenciaEmitente_Codigo->ButtonVisible());
    EXPECT_TRUE(f->edtAgenteEmitente_Codigo->ReadOnly());
    EXPECT_TRUE(f->edtDataOperacao->ReadOnly());

    // Switching the flag off clears the agency but keeps the agent. It also unlocks the agency,
    // agent and date edits and opens the manual page, since these data now have to be typed from
    // the paper form.
    digitar(f, "Informatizada", QStringLiteral("NÃO"));
    EXPECT_EQ(emitente(), QStringLiteral("///000031"));
    EXPECT_FALSE(f->edtAgenciaEmitente_Codigo->ReadOnly());
    EXPECT_TRUE(f->edtAgenciaEmitente_Codigo->ButtonVisible());
    EXPECT_FALSE(f->edtAgenteEmitente_Codigo->ReadOnly());
    EXPECT_FALSE(f->edtDataOperacao->ReadOnly());
    EXPECT_TRUE(f->pagAlpManual->isPageEnabled());

    // A manual voucher's agency is typed: the code is looked up and padded.
    digitar(f, "AgenciaEmitente_Codigo", QStringLiteral("1"));
    EXPECT_EQ(emitente(), QStringLiteral("1/0001/Rodoviária Tietê/000031"));
    // Only the fact of a refusal is checked here, not its text. What matters is the state
    // afterwards: the agency accepted a moment ago is cleared as well, so a refused code cannot
    // leave the earlier agency on the voucher.
    EXPECT_EQ(Erro([&] { digitar(f, "AgenciaEmitente_Codigo", QStringLiteral("77")); }).has_value(), true);
    EXPECT_EQ(emitente(), QStringLiteral("///000031")) << "a refused code leaves the agency empty";

    // The agent is changed on purpose, so that the return to "SIM" below can show that the agent
    // is reset together with the agency.
    digitar(f, "AgenteEmitente_Codigo", QStringLiteral("000032"));
    EXPECT_EQ(campo(f, "AgenteEmitente_Codigo") + QLatin1Char('/') + campo(f, "AgenteEmitente_Nome"),
              QStringLiteral("000032/João"));

    // Back to computerised, the typed agency 0001 and agent 000032 are replaced by the issuing
    // section and user, 0002 and 000031, and the edits are locked again.
    digitar(f, "Informatizada", QStringLiteral("SIM"));
    EXPECT_EQ(emitente(), QStringLiteral("2/0002/Rodoviária Curitiba/000031"));
    EXPECT_EQ(campo(f, "AgenteEmitente_Nome"), QStringLiteral("Maria"));
    EXPECT_TRUE(f->edtAgenciaEmitente_Codigo->ReadOnly());
    EXPECT_FALSE(f->pagAlpManual->isPageEnabled());
    f->dsMestre->Cancel();

    // A web voucher's flag is not the agency's to change.
    const int internet = alp({{QStringLiteral("Tipo"), QStringLiteral("'Internet'")}});
    f->Abrir(internet);
    EXPECT_FALSE(f->cbxInformatizada->isEnabled());
    EXPECT_TRUE(f->cbxInformatizada->ReadOnly());
    // With no values given, alp() inserts its default voucher, on which the flag stays open to
    // change. Opening it after the web voucher also shows that the lock is lifted again and does
    // not stick to the control.
    const int remessa = alp();
    f->Abrir(remessa);
    EXPECT_TRUE(f->cbxInformatizada->isEnabled());
}

TEST_F(TelaAlpTest, AgenciasIguaisSoNaInternetEDataFuturaRecusada)
{
    kyforms::Mensagens mensagens;
    TFAlpAgencia* f = tela();
    novaRemessa(f);
    digitar(f, "Pessoa_CPFCNPJ_Cliente", SCpfJose);
    digitar(f, "PessoaPassageiro_NomeAlp", QStringLiteral("CARLOS"));
    // 0002 is the voucher's own issuing section. The refused Post leaves the record in insert
    // state, so each correction below works on the same voucher until a Post succeeds.
    digitar(f, "AgenciaDestino_Codigo", QStringLiteral("0002"));
    EXPECT_EQ(Erro([&] { f->dsMestre->Post(); }), SIguais);
    digitar(f, "AgenciaDestino_Codigo", QStringLiteral("0003"));
    // Written straight to the field, because the date edit is read-only on a computerised voucher.
    // TDateTime counts in days, so adding 1 gives tomorrow; today, written next, is the last date
    // accepted.
    f->dsMestre->FieldByName("DataOperacao").setAsDateTime(TDateTime(TDateTime::today().value() + 1));
    EXPECT_EQ(Erro([&] { f->dsMestre->Post(); }), SDataMaior);
    f->dsMestre->FieldByName("DataOperacao").setAsDateTime(TDateTime::today());
    EXPECT_EQ(Erro([&] { f->dsMestre->Post(); }), std::nullopt);

    // The typed collector needs a name.
    digitar(f, "PessoaPassageiro_NomeAlp", QString());
    EXPECT_EQ(Erro([&] { f->dsMestre->Post(); }),
              QStringLiteral("O campo 'Nome do Passageiro' não pode ficar em branco."));
    f->dsMestre->Cancel();

    // Same issuing and destination section as the refused remittance, but of the web type, for
    // which the rule does not apply. The change to Obs gives Post something to save, and reading
    // it back shows that the post went through.
    const int internet = alp({{QStringLiteral("Tipo"), QStringLiteral("'Internet'")},
                              {QStringLiteral("Seccionamento_Id_AgenciaDestino"), QStringLiteral("2")},
                              {QStringLiteral("Pessoa_Nome_Destino"), QStringLiteral("'CARLOS'")}});
    f->Abrir(internet);
    digitar(f, "Obs", QStringLiteral("Agências iguais"));
    EXPECT_EQ(Erro([&] { f->dsMestre->Post(); }), std::nullopt);
    EXPECT_EQ(coluna(internet, "Obs"), QStringLiteral("Agências iguais"));
}

// The destination's look-up: its not-found message, and a card-product partner refused with the
// destination left empty.
TEST_F(TelaAlpTest, AgenciaDestinoRecusadaFicaVazia)
{
    TFAlpAgencia* f = tela();
    novaRemessa(f);
    const auto destino = [&] {
        return campo(f, "AgenciaDestino_Id") + QLatin1Char('/') + campo(f, "AgenciaDestino_Codigo") + QLatin1Char('/')
               + campo(f, "AgenciaDestino_Nome");
    };
    // This code already has four digits, so the message ends with it exactly as typed.
    EXPECT_EQ(Erro([&] { digitar(f, "AgenciaDestino_Codigo", QStringLiteral("0077")); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0077"));
    EXPECT_EQ(destino(), QStringLiteral("//"));
    // The row is inserted with the screen already open and a voucher in progress, so the refusal
    // shows that the partner table is read when the code is typed and not kept from the opening.
    // Section 3 is an ordinary destination in the other tests.
    exec({QStringLiteral("INSERT INTO SeccionamentoCartaoKycard (Seccionamento_Id, Ativo) VALUES (3, 1)")});
    EXPECT_EQ(Erro([&] { digitar(f, "AgenciaDestino_Codigo", QStringLiteral("3")); }), agenciaAlp::SDestinoCartao);
    EXPECT_EQ(destino(), QStringLiteral("//"));
    EXPECT_EQ(f->dsMestre->State(), TDataSetState::dsInsert) << "the new voucher stays";
    // A valid code is taken right after two refusals, with no need to cancel and start the voucher
    // again.
    digitar(f, "AgenciaDestino_Codigo", QStringLiteral("1"));
    EXPECT_EQ(destino(), QStringLiteral("1/0001/Rodoviária Tietê"));
}

// Cash and discount typed, and the discount's percentage button, against the tickets' total.
TEST_F(TelaAlpTest, LimitesDeDinheiroEDesconto)
{
    kyforms::Mensagens mensagens;
    // The single line of 200 makes the tickets' total 200, the base of the discount cases. The
    // second voucher has no lines, so its total is 0.
    const int comPassagens = alp();
    linha(comPassagens, {{QStringLiteral("Tarifa"), QStringLiteral("200")}});
    const int semPassagens = alp();
    // Built from the same resource text as the range check, with the field's label, so the case
    // follows the library's wording instead of repeating it.
    const QString faixa = Format(resText(ResText::FieldRangeError), {QStringLiteral("Dinheiro")});
    // One row of the table is one voucher, one field and one way of entering the value. The right
    // is held only while its row runs. The limits are thus tried in pairs, a last accepted value
    // beside the first refused one.
    struct Caso {
        const char* nome;
        int alp;
        const char* campo;
        // Null and empty differ here. QStringLiteral("") is empty but not null and stands for a
        // field the user clears, which stores zero; QString() is null and selects the button.
        // Swapping one for the other silently tests another path.
        QString texto;       // typed; a null text presses the discount's button
        QString percentual;  // typed in the button's dialog
        const char* direito; // held for the case
        // Both outcomes share this slot: a refusal is compared by its message, a success by the
        // column's text with a point and four decimals, so a typed "1000,01" is stored as
        // "1000.0100".
        QString esperado;    // the value stored, or the refusal
    };
    // Without the right, a discount is accepted up to 20, which is 10 % of 200; 10,01 % would be
    // 20,02 and is refused. The right lifts that limit but not the range from 0 to the tickets'
    // total: 200 passes and 200,01 does not. It is the same with cash, where the right allows more
    // than 1000 but no negative value. With no tickets only a zero discount passes; 5 % is refused
    // even though 5 % of 0 is 0.
    const Caso casos[] = {
        {"dinheiro vazio", comPassagens, "ValorDinheiro", QStringLiteral(""), {}, nullptr, QStringLiteral("0.0000")},
        {"dinheiro no máximo",
         comPassagens,
         "ValorDinheiro",
         QStringLiteral("1000"),
         {},
         nullptr,
         QStringLiteral("1000.0000")},
        {"dinheiro acima do máximo",
         comPassagens,
         "ValorDinheiro",
         QStringLiteral("1000,01"),
         {},
         nullptr,
         QStringLiteral("Usuário sem permissão para esta operação:\rValor em dinheiro maior do que R$ 1.000,00")},
        {"dinheiro acima com o direito",
         comPassagens,
         "ValorDinheiro",
         QStringLiteral("1000,01"),
         {},
         "actLiberarEntradaDinheiroMaior",
         QStringLiteral("1000.0100")},
        {"dinheiro negativo",
         comPassagens,
         "ValorDinheiro",
         QStringLiteral("-1"),
         {},
         "actLiberarEntradaDinheiroMaior",
         faixa},
        {"desconto de todas as passagens",
         comPassagens,
         "ValorDesconto",
         QStringLiteral("200"),
         {},
         "actPermitirLimiteDescontoALP",
         QStringLiteral("200.0000")},
        {"um centavo além das passagens",
         comPassagens,
         "ValorDesconto",
         QStringLiteral("200,01"),
         {},
         "actPermitirLimiteDescontoALP",
         SDescontoInvalido},
        {"desconto negativo", comPassagens, "ValorDesconto", QStringLiteral("-0,01"), {}, nullptr, SDescontoInvalido},
        {"desconto no limite",
         comPassagens,
         "ValorDesconto",
         QStringLiteral("20"),
         {},
         nullptr,
         QStringLiteral("20.0000")},
        {"um centavo além do limite",
         comPassagens,
         "ValorDesconto",
         QStringLiteral("20,01"),
         {},
         nullptr,
         SDescontoLimite},
        {"desconto vazio", comPassagens, "ValorDesconto", QStringLiteral(""), {}, nullptr, QStringLiteral("0.0000")},
        {"sem passagens, desconto 0",
         semPassagens,
         "ValorDesconto",
         QStringLiteral("0"),
         {},
         nullptr,
         QStringLiteral("0.0000")},
        {"sem passagens, um centavo",
         semPassagens,
         "ValorDesconto",
         QStringLiteral("0,01"),
         {},
         "actPermitirLimiteDescontoALP",
         SDescontoInvalido},
        {"botão, 10 %", comPassagens, "ValorDesconto", QString(), QStringLiteral("10"), nullptr,
         QStringLiteral("20.0000")},
        {"botão, 12,5 % com o direito", comPassagens, "ValorDesconto", QString(), QStringLiteral("12,5"),
         "actPermitirLimiteDescontoALP", QStringLiteral("25.0000")},
        {"botão, acima do limite", comPassagens, "ValorDesconto", QString(), QStringLiteral("10,01"), nullptr,
         SDescontoLimite},
        {"botão sem passagens, 0 %", semPassagens, "ValorDesconto", QString(), QStringLiteral("0"), nullptr,
         QStringLiteral("0.0000")},
        {"botão sem passagens, 5 %", semPassagens, "ValorDesconto", QString(), QStringLiteral("5"),
         "actPermitirLimiteDescontoALP", SDescontoInvalido},
    };
    TFAlpAgencia* f = tela();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both values are reset on all vouchers before the screen loads one, so no case starts
        // from the result of an earlier one. The button's cases rely on it, since they expect the
        // dialog to propose 0.
        exec({QStringLiteral("UPDATE Alp SET ValorDinheiro = 0, ValorDesconto = 0")});
        if (c.direito)
            direito(c.direito, true);
        f->Abrir(c.alp);
        std::optional<QString> erro;
        if (!c.texto.isNull()) {
            // A refusal may come while the text is set or only at the post. Post is tried only if
            // the text was accepted, so erro keeps the first refusal and no later one hides it.
            erro = Erro([&] { digitar(f, c.campo, c.texto); });
            if (!erro)
                erro = Erro([&] { f->dsMestre->Post(); });
        } else {
            // The percentage is queued before the click because the click opens the dialog and
            // waits for it. There is no Post in this branch, yet the table is expected to hold the
            // new value, so the button must save it by itself.
            Janelas janelas;
            janelas.valor(c.percentual);
            erro = Erro([&] { f->edtValorDescontoButtonClick(); });
            EXPECT_EQ(janelas.titulos, QStringList{QStringLiteral("Desconto")});
            EXPECT_EQ(janelas.valores, QStringList{QStringLiteral("0")}) << "no discount yet: 0 %";
        }
        // A refused value leaves the record in edit state. It is cancelled so that the next case
        // can open its voucher with no change pending.
        if (f->dsMestre->IsEditing())
            f->dsMestre->Cancel();
        // With no error, the column read from the database is compared, not the field on the
        // screen, so an accepted value must really have been saved.
        EXPECT_EQ(erro.value_or(coluna(c.alp, c.campo)), c.esperado);
        // Taken away again, or the following cases would run with a right they expect not to have.
        if (c.direito)
            direito(c.direito, false);
    }

    // The button starts from the current discount as a percentage of the tickets' total.
    exec({QStringLiteral("UPDATE Alp SET ValorDesconto = 25 WHERE Id = %1").arg(comPassagens)});
    direito("actPermitirLimiteDescontoALP", true);
    f->Abrir(comPassagens);
    Janelas janelas;
    janelas.valor(QString());
    EXPECT_EQ(Erro([&] { f->edtValorDescontoButtonClick(); }), std::nullopt);
    EXPECT_EQ(janelas.valores, QStringList{QStringLiteral("12,5")});
}

TEST_F(TelaAlpTest, DinheiroEDescontoSeguemOsDireitos)
{
    // Marked as contested so that its label has a reason to show; its later disappearance can then
    // come only from the lost right.
    const int id = alp({{QStringLiteral("Contestada"), QStringLiteral("1")}});
    TFAlpAgencia* f = tela(id);
    EXPECT_TRUE(f->edtValorDinheiro->isEnabled());
    EXPECT_FALSE(f->edtValorDesconto->ReadOnly());
    EXPECT_TRUE(f->edtValorDesconto->ButtonVisible());
    // isHidden() looks at the label's own state. isVisible() would also be false whenever the
    // window itself is not shown.
    EXPECT_FALSE(f->lblContestada->isHidden());
    EXPECT_TRUE(f->lblEstornoSite->isHidden());
    for (const char* a : {"actLiberarEmissaoDinheiroALP", "actPermitirDescontoALP", "actPermitirMarcarContestada"})
        direito(a, false);
    // The rights are withdrawn with the voucher already open. Refreshing the record and the labels
    // makes the screen apply them, without opening the voucher again.
    f->dsMestre->RefreshRecord();
    f->AtualizarRotulos();
    EXPECT_FALSE(f->edtValorDinheiro->isEnabled());
    EXPECT_TRUE(f->edtValorDesconto->ReadOnly());
    EXPECT_FALSE(f->edtValorDesconto->ButtonVisible());
    EXPECT_TRUE(f->lblContestada->isHidden());

    // A web credit on a line: the warning below the pages, the form taller by its lines.
    const int estorno = alp();
    const int l = linha(estorno);
    // The credit is tied to a ticket line, not to the voucher, so the warning depends on the lines
    // being looked through.
    exec({QStringLiteral("INSERT INTO PessoaCredito (AlpPassagem_Id, Valor) VALUES (%1, 10)").arg(l)});
    // Pending layout events are handled before the height is taken; otherwise the base could be a
    // size still about to change.
    kyforms::Processar();
    const int altura = f->height();
    f->Abrir(estorno);
    kyforms::Processar();
    EXPECT_FALSE(f->lblEstornoSite->isHidden());
    EXPECT_EQ(f->lblEstornoSite->text(), QStringLiteral("ATENÇÃO: Existe estorno de passagem no site para esta ALP. "));
    EXPECT_EQ(f->lblEstornoImpressao->text(),
              QStringLiteral("Não é permitido a impressão de passagem que tenha sido estornada."));
    // Only growth is checked, because the added height depends on the font. The exact return to
    // the old height at the end shows that the growth is undone and does not add up from one
    // voucher to the next.
    EXPECT_GT(f->height(), altura);
    f->Abrir(id);
    kyforms::Processar();
    EXPECT_TRUE(f->lblEstornoSite->isHidden());
    EXPECT_EQ(f->height(), altura);
}

TEST_F(TelaAlpTest, ClienteEResponsavelLigadosAsSuasRegras)
{
    kyforms::Mensagens mensagens;
    TFAlpAgencia* f = tela();
    novaRemessa(f);
    EXPECT_EQ(Erro([&] { digitar(f, "Pessoa_CPFCNPJ_Cliente", SCpfAna); }),
              QStringLiteral("O cliente ANA PEREIRA \r está com pendências com a empresa, verifique no departamento de "
                             "conferencia."));
    // The two fields are joined, so one comparison with an empty string shows that neither the
    // document nor the person's id survives the refusal.
    EXPECT_EQ(campo(f, "Pessoa_CPFCNPJ_Cliente") + campo(f, "Pessoa_Id_Cliente"), QString());
    // Eleven bare digits are accepted and come back in the masked form held in SCpfJose, together
    // with the registered name.
    digitar(f, "Pessoa_CPFCNPJ_Cliente", QStringLiteral("12345678909"));
    EXPECT_EQ(campo(f, "Pessoa_CPFCNPJ_Cliente") + QLatin1Char('/') + campo(f, "Pessoa_Nome_Cliente"),
              SCpfJose + QStringLiteral("/JOSÉ DA SILVA"));

    // An unregistered CPF stays typed; a registered one binds the edits to the registered person.
    digitar(f, "PessoaPassageiro_DoctoAlp", SCpfLivre);
    kyforms::Processar();
    EXPECT_EQ(f->edtColetorDocumento->DataField(), QStringLiteral("PessoaPassageiro_DoctoAlp"));
    EXPECT_FALSE(f->edtColetorNome->ReadOnly());
    digitar(f, "PessoaPassageiro_DoctoAlp", SCpfJose);
    // Pending events are handled before the binding is read, because the switch is not made during
    // the write itself.
    kyforms::Processar();
    EXPECT_EQ(f->edtColetorDocumento->DataField(), QStringLiteral("PessoaPassageiro_CPFCNPJ"));
    EXPECT_EQ(f->edtColetorNome->DataField(), QStringLiteral("PessoaPassageiro_Nome"));
    EXPECT_TRUE(f->edtColetorNome->ReadOnly());
    EXPECT_EQ(f->edtColetorNome->Text(), QStringLiteral("JOSÉ DA SILVA"));
    // The document has moved to the registered person's field, so the typed one must be empty; the
    // voucher would otherwise carry two sources for the same collector.
    EXPECT_EQ(campo(f, "PessoaPassageiro_DoctoAlp"), QString());
    digitar(f, "AgenciaDestino_Codigo", QStringLiteral("3"));
    ASSERT_EQ(Erro([&] { f->dsMestre->Post(); }), std::nullopt);
    const int id = f->AlpAtual();
    // A registered collector is saved by id alone. The dash stands for the NULL typed name, and 41
    // appears twice because client and collector are the same person here.
    EXPECT_EQ(coluna(id, "CONCAT_WS('/', Pessoa_Id_Cliente, Pessoa_Id_Destino, IFNULL(Pessoa_Nome_Destino, '-'))"),
              QStringLiteral("41/41/-"));
    // Reopened, the registered collector is bound again.
    f->Abrir(std::nullopt);
    f->Abrir(id);
    EXPECT_EQ(f->edtColetorDocumento->DataField(), QStringLiteral("PessoaPassageiro_CPFCNPJ"));
    EXPECT_EQ(f->edtColetorDocumento->Text(), SCpfJose);

    // Typed through the edit itself: the binding changes once the edit has written the text.
    f->Abrir(std::nullopt);
    novaRemessa(f);
    f->activateWindow();
    // Focus changes are delivered only to an active window. Without this wait the edit might never
    // get or lose the focus, and the typed text would not be written to the field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->edtColetorDocumento->Editor()->setFocus();
    typeText(f->edtColetorDocumento->Editor(), QStringLiteral("12345678909"));
    // Leaving the document's edit is what writes its text to the field and starts the look-up.
    f->edtColetorTelefone->Editor()->setFocus();
    kyforms::Processar();
    EXPECT_EQ(f->edtColetorDocumento->DataField(), QStringLiteral("PessoaPassageiro_CPFCNPJ"));
    EXPECT_EQ(f->edtColetorDocumento->Text(), SCpfJose);
    EXPECT_EQ(f->edtColetorNome->Text(), QStringLiteral("JOSÉ DA SILVA"));
    EXPECT_EQ(mensagens.erros, QStringList());
}

// The age rule of an elderly voucher's collector picked by the search button.
TEST_F(TelaAlpTest, ResponsavelIdosoPelaBuscaTemAIdadeMinima)
{
    kyforms::Mensagens mensagens;
    const int id = alp({{QStringLiteral("Idoso"), QStringLiteral("1")}});
    TFAlpAgencia* f = tela(id);
    EXPECT_EQ(f->edtColetorDocumento->DataField(), QStringLiteral("PessoaPassageiro_DoctoAlp"));
    f->dsMestre->Edit();
    // Puts the collector on the registered fields without typing a document first. The record has
    // to be in edit state because its fields change, and AplicarLigacaoColetor then moves the
    // edits to match.
    f->Verificacao.VincularNovo(*f->dsMestre);
    f->AplicarLigacaoColetor();
    ASSERT_EQ(f->edtColetorDocumento->DataField(), QStringLiteral("PessoaPassageiro_CPFCNPJ"));
    // The choice is queued before the click, which opens the search. PEDRO is under 60, so the age
    // rule must also hold for a person picked from the list, and the refused id must not stay on
    // the record.
    kyforms::EscolherNaBusca(QStringLiteral("PEDRO"));
    EXPECT_EQ(Erro([&] { f->edtColetorDocumentoButtonClick(); }),
              QStringLiteral("A idade minima para se cadastrar um idoso é de 60 anos"));
    EXPECT_EQ(campo(f, "PessoaPassageiro_Id"), QString());
    kyforms::EscolherNaBusca(QStringLiteral("JOSÉ"));
    EXPECT_EQ(Erro([&] { f->edtColetorDocumentoButtonClick(); }), std::nullopt);
    EXPECT_EQ(campo(f, "PessoaPassageiro_Id") + QLatin1Char('/') + f->edtColetorNome->Text(),
              QStringLiteral("41/JOSÉ DA SILVA"));
    // A legal person is no elderly collector.
    EXPECT_EQ(Erro([&] { digitar(f, "PessoaPassageiro_CPFCNPJ", QStringLiteral("11.222.333/0001-81")); }),
              QStringLiteral("É necessário que o idoso seja pessoa física."));
}

TEST_F(TelaAlpTest, LocalizarAlpVencidaPedeODireito)
{
    kyforms::Mensagens mensagens;
    // The section's own date, not the server's: the section may still be on the day before.
    const QString hojeSecao =
        QStringLiteral("DATE '%1'").arg(dm.Seccionamento_DataHora().toQDate().toString(Qt::ISODate));
    const int vencida =
        alp({{QStringLiteral("Numero"), QStringLiteral("9001")},
             {QStringLiteral("Confirmada"), QStringLiteral("1")},
             {QStringLiteral("Pessoa_Id_Cliente"), QStringLiteral("41")},
             {QStringLiteral("DataValidade"), QStringLiteral("DATE_SUB(%1, INTERVAL 1 DAY)").arg(hojeSecao)}});
    // Valid until today: the day has begun, so it is expired as well.
    const int hoje = alp({{QStringLiteral("Numero"), QStringLiteral("9002")},
                          {QStringLiteral("Confirmada"), QStringLiteral("1")},
                          {QStringLiteral("Pessoa_Id_Cliente"), QStringLiteral("41")},
                          {QStringLiteral("DataValidade"), hojeSecao}});
    // No validity is given, so this voucher keeps the default of alp(), which is still valid. It
    // is the control case: located with the same right missing.
    const int valida = alp({{QStringLiteral("Numero"), QStringLiteral("9003")},
                            {QStringLiteral("Confirmada"), QStringLiteral("1")},
                            {QStringLiteral("Pessoa_Id_Cliente"), QStringLiteral("41")}});
    TFAlpAgencia* f = tela();
    // The search's answer has to be queued before the click that opens it. The result is the
    // refusal's text, or std::nullopt if the voucher was loaded.
    const auto localizar = [&](const char* numero) {
        kyforms::EscolherNaBusca(QLatin1String(numero));
        return Erro([&] { f->navMestreLocalizarClick(); });
    };
    EXPECT_EQ(localizar("9001"), QStringLiteral("Não é permitido localizar uma alp vencida."));
    EXPECT_TRUE(f->dsMestre->IsEmpty());
    EXPECT_EQ(localizar("9002"), QStringLiteral("Não é permitido localizar uma alp vencida."));
    EXPECT_EQ(localizar("9003"), std::nullopt);
    EXPECT_EQ(f->AlpAtual(), valida);
    // The same expired voucher that was refused above is now loaded. The record count of 1 shows
    // that it replaces the voucher on the screen and is not added to it.
    direito("actPermitirLocalizarALPVencida", true);
    EXPECT_EQ(localizar("9001"), std::nullopt);
    EXPECT_EQ(f->AlpAtual(), vencida);
    EXPECT_EQ(f->dsMestre->RecordCount(), 1);
    (void)hoje;
}

TEST_F(TelaAlpTest, AbrirAlpRecusaOQueNaoEIdEAbreModalComId)
{
    kyforms::Mensagens mensagens;
    // The whole text must be a positive integer: a number followed by something else, a negative
    // one and a fraction are refused like plain words. The absence of a form afterwards shows that
    // the refusal comes before a screen is created.
    for (const char* texto : {"abc", "-1", "1 OR 1=1", "12)", "2.5"})
        EXPECT_EQ(Erro([&] { AbrirAlp(QLatin1String(texto)); }),
                  QStringLiteral("Id de ALP inválido: ") + QLatin1String(texto));
    EXPECT_EQ(FindForm<TFAlpAgencia>(), nullptr);

    RegistrarAlp();
    ASSERT_TRUE(TServico<IAbrirAlp>::Registrado(QStringLiteral("AbrirAlp")));
    const int id = alp();
    QString visto;
    // Set up before the call because a modal opening does not return until the window closes; the
    // callback reads the screen and then closes it. If some other dialog comes up, it is closed so
    // the test cannot hang, and visto stays empty and fails the comparison.
    whenModal([&](QWidget* w) {
        auto* f = qobject_cast<TFAlpAgencia*>(w);
        if (!f) {
            closeIfOpen(*qobject_cast<QDialog*>(w));
            return;
        }
        visto = QString::number(f->AlpAtual()) + QLatin1Char('/') + QString::number(f->dsMestre->RecordCount());
        f->Close();
    });
    // The spaces around the id are deliberate: surrounding blanks are accepted, unlike the other
    // characters tried above.
    TServico<IAbrirAlp>::Obter(QStringLiteral("AbrirAlp")).AbrirAlp(QStringLiteral(" %1 ").arg(id));
    kyforms::Processar();
    EXPECT_EQ(visto, QStringLiteral("%1/1").arg(id));

    // Without an id: the modeless screen, empty.
    AbrirAlp(QString());
    TFAlpAgencia* f = FindForm<TFAlpAgencia>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->IsShowingModal());
    EXPECT_TRUE(f->dsMestre->IsEmpty());
    // The registration outlives the form, so it is removed here to keep it from later tests in the
    // same process.
    TServico<IAbrirAlp>::Remover(QStringLiteral("AbrirAlp"));
    EXPECT_EQ(mensagens.erros, QStringList());
}

TEST_F(TelaAlpTest, ExcluirRecusaOQueNaoEPendenteEApagaAsLinhas)
{
    kyforms::Mensagens mensagens;
    TFAlpAgencia* f = tela();
    // Opens the voucher and tries to delete it. An empty string means that the deletion went
    // through, so success and refusal can be compared in the same way.
    const auto excluir = [&](int id) {
        f->Abrir(id);
        return Erro([&] { f->dsMestre->Delete(); }).value_or(QString());
    };
    const int confirmada = alp({{QStringLiteral("Confirmada"), QStringLiteral("1")}});
    // This one is confirmed as well as returned, yet the message expected is the one about the
    // return, so that check must come before the one for confirmation.
    const int devolvida = alp({{QStringLiteral("Confirmada"), QStringLiteral("1")}});
    exec({QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id, DataOperacao) VALUES (%1, CURRENT_DATE)").arg(devolvida)});
    const int requisitada = alp({{QStringLiteral("Tipo"), QStringLiteral("'Requisitada'")}});
    // Neither confirmed nor requested; the only obstacle is the reservation held by its ticket
    // line, which has to be released first.
    const int reservada = alp();
    exec({QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, SitBilh) VALUES"
                         " (801, '00001', 'RESERVA', '1', '0000000801', 'N')"),
          QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, 801)")
              .arg(linha(reservada))});
    EXPECT_EQ(excluir(confirmada), alpModelo::SConfirmada);
    EXPECT_EQ(excluir(devolvida), alpModelo::SDevolvida);
    EXPECT_EQ(excluir(requisitada), alpModelo::SRequisitada);
    EXPECT_EQ(excluir(reservada), alpModelo::SDesmarcarReservas);

    // The voucher that may go has a row in each dependent table: a ticket line, a discount on that
    // line and the manual form. The four counts below must all be zero, so nothing is left
    // pointing to a deleted voucher.
    const int pendente = alp({{QStringLiteral("Informatizada"), QStringLiteral("0")}});
    const int l = linha(pendente);
    desconto(l, "Recurso", "5");
    exec({QStringLiteral("INSERT INTO AlpManual (Alp_Id) VALUES (%1)").arg(pendente)});
    EXPECT_EQ(excluir(pendente), QString());
    EXPECT_TRUE(f->dsMestre->IsEmpty());
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('/', (SELECT COUNT(*) FROM Alp WHERE Id = :Id),"
                                   " (SELECT COUNT(*) FROM AlpPassagem WHERE ALP_Id = :Id),"
                                   " (SELECT COUNT(*) FROM AlpPassagemDesconto WHERE AlpPassagem_Id = :Linha),"
                                   " (SELECT COUNT(*) FROM AlpManual WHERE Alp_Id = :Id))"),
                    {{"Id", pendente}, {"Linha", l}}),
              QStringLiteral("0/0/0/0"));
    // The deleted line's id must also be found in the audit trail, under the voucher's deletion.
    EXPECT_NE(auditoria().indexOf(QStringLiteral("Exclusão/ALP/%1/AlpPassagem.Id/%2").arg(pendente).arg(l)), -1);
    // The refused vouchers are still in the table, so a refusal does not stop halfway through a
    // deletion.
    for (int id : {confirmada, devolvida, requisitada, reservada})
        EXPECT_EQ(coluna(id, "COUNT(*)"), QStringLiteral("1"));
    EXPECT_EQ(mensagens.erros, QStringList());
}

TEST_F(TelaAlpTest, EditarAlpConfirmadaRecusado)
{
    kyforms::Mensagens mensagens;
    const int confirmada = alp({{QStringLiteral("Confirmada"), QStringLiteral("1")}});
    TFAlpAgencia* f = tela(confirmada);
    // The refusal comes from Edit itself, so the user learns of it before typing. The texts are
    // the same ones that the deletion uses.
    EXPECT_EQ(Erro([&] { f->dsMestre->Edit(); }), alpModelo::SConfirmada);
    const int requisitada = alp({{QStringLiteral("Tipo"), QStringLiteral("'Requisitada'")}});
    f->Abrir(requisitada);
    EXPECT_EQ(Erro([&] { f->dsMestre->Edit(); }), alpModelo::SRequisitada);
}

// The manual voucher's page: open only while the flag is not "SIM", its form identified by company,
// model, series and number and checked on its post against the issuing agency.
TEST_F(TelaAlpTest, PaginaManualIdentificaOImpresso)
{
    kyforms::Mensagens mensagens;
    const int id = alp({{QStringLiteral("Informatizada"), QStringLiteral("0")}});
    TFAlpAgencia* f = tela(id);
    ASSERT_TRUE(f->pagAlpManual->isPageEnabled());
    // The manual form's data set is used only after its page becomes the active one; the assertion
    // below guards the rest of the test.
    f->Assistente->setActivePage(f->pagAlpManual);
    ASSERT_TRUE(f->dsAlpManual->Active());
    f->dsAlpManual->Append();
    EXPECT_EQ(f->dsAlpManual->FieldByName("Usuario_Id_Confirmacao").AsString(), QStringLiteral("57"));
    // setText passes through the same handling as typed text: the blanks around " ALP " are
    // trimmed, and the company's code brings its name.
    for (auto [nome, texto] : {std::pair{"Empresa_Codigo", "00001"}, std::pair{"Modelo", " ALP "},
                               std::pair{"Serie", "A"}, std::pair{"Numero", "12"}})
        f->dsAlpManual->FieldByName(nome).setText(QLatin1String(texto));
    EXPECT_EQ(f->dsAlpManual->FieldByName("Empresa_NomeUsual").AsString(), QStringLiteral("Teste"));
    EXPECT_EQ(f->dsAlpManual->FieldByName("Modelo").AsString(), QStringLiteral("ALP"));
    // The number plays no part in this refusal: the company, model and series are looked up
    // together, and the message repeats those three as they ended up after trimming.
    EXPECT_EQ(Erro([&] { f->dsAlpManual->Post(); }),
              QStringLiteral("Modelo e série não cadastrada ou indisponível.\rEmpresa: 00001, Modelo: ALP, Série: A."));
    f->dsAlpManual->Cancel();
    EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM AlpManual")), QStringLiteral("0"));

    // A confirmed voucher's form is not changed.
    exec({QStringLiteral("UPDATE Alp SET Confirmada = 1 WHERE Id = %1").arg(id)});
    f->dsAlpManual->Append();
    EXPECT_EQ(Erro([&] { f->dsAlpManual->Post(); }), alpModelo::SConfirmada);
    f->dsAlpManual->Cancel();
}

TEST_F(TelaAlpTest, PassagensEmitidasVinculadasAUltimaLinhaPendente)
{
    kyforms::Mensagens mensagens;
    const int id = alp({{QStringLiteral("Tipo"), QStringLiteral("'Agência'")}});
    // Two lines for the same stretch, from section 1 to section 2: the first takes two tickets and
    // the second has the default quantity.
    const int primeira = linha(id, {{QStringLiteral("Quantidade"), QStringLiteral("2")}});
    const int segunda = linha(id);
    exec({QStringLiteral("INSERT INTO AlpPassagemRecurso (AlpPassagem_Id, Seccionamento_Id_Embarque,"
                         " Seccionamento_Id_Desembarque) VALUES (%1, 1, 2), (%2, 1, 2)")
              .arg(primeira)
              .arg(segunda),
          QStringLiteral(
              "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodOrig, CodDes, CodEmb, Desemb,"
              " SitBilh) VALUES (701, '00001', '       BPE', '    1', '0000000123', '0001', '0002', '0001',"
              " '0002', 'N'), (702, '00001', '       BPE', '    1', '0000000124', '0001', '0002', '0001',"
              " '0002', 'N')")});
    QStringList abertas;
    // Registered before the screen opens, because the details button shows only if the service
    // exists. The service writes to abertas, which therefore has to live until the service is
    // removed.
    TServico<IDetalhePassagem>::Registrar(std::make_unique<DetalheTeste>(abertas));
    TFAlpAgencia* f = tela(id);
    f->Assistente->setActivePage(f->pagPassagens);
    EXPECT_FALSE(f->navPassagemDetalhes->isHidden());
    EXPECT_TRUE(f->navPassagemNovo->isEnabled());
    const auto vincular = [f](const char* numero) {
        return vincularPassagem([f] { f->navPassagemNovoClick(); }, numero);
    };
    // The dialog gives the first line of the stretch; the row takes the last one still pending.
    EXPECT_EQ(vincular("123"), std::nullopt);
    EXPECT_EQ(vincular("124"), std::nullopt);
    // Ticket 701 goes to the last line, segunda, which is then complete; ticket 702 falls back to
    // primeira, the only line still pending. Ordering by Id keeps the links in the order in which
    // they were made.
    EXPECT_EQ(
        lista(QStringLiteral("SELECT CONCAT(AlpPassagem_Id, ':', MVDQA50_Id) FROM AlpPassagemEmitida ORDER BY Id")),
        QStringLiteral("%1:701|%2:702").arg(segunda).arg(primeira));
    ASSERT_EQ(f->dsAlpPassagemEmitida->RecordCount(), 2);
    f->dsAlpPassagemEmitida->First();
    // The description shows model and series with the padding they have in the ticket's table,
    // while the details service below receives them trimmed.
    EXPECT_EQ(f->dsAlpPassagemEmitida->FieldByName("DetalhesPassagem").AsString(),
              QStringLiteral("00001          BPE       1   0000000123"));
    f->navPassagemDetalhesClick();
    EXPECT_EQ(abertas, QStringList{QStringLiteral("00001|BPE|1|0000000123")});

    // Unlinking needs its right.
    direito("actExcluirPassagemALP", false);
    f->AtualizarRotulos();
    EXPECT_FALSE(f->navPassagemExcluir->isEnabled());
    // The disabled button is not the only guard: the data set refuses the deletion too, so another
    // path to Delete meets the same rule.
    EXPECT_EQ(Erro([&] { f->dsAlpPassagemEmitida->Delete(); }),
              QStringLiteral("Usuário sem permissão para esta operação:\rExcluir passagem da ALP"));
    direito("actExcluirPassagemALP", true);
    EXPECT_EQ(Erro([&] { f->dsAlpPassagemEmitida->Delete(); }), std::nullopt);
    EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM AlpPassagemEmitida")), QStringLiteral("1"));

    TServico<IDetalhePassagem>::Remover();
    // The button is re-evaluated when a voucher is opened, so the same one is opened again after
    // the service is gone.
    f->Abrir(id);
    EXPECT_TRUE(f->navPassagemDetalhes->isHidden());
    EXPECT_EQ(mensagens.erros, QStringList());
}

} // namespace
} // namespace telaAlpTeste

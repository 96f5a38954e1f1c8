// The requisitioned-ticket and client-discount contract screens offscreen: the pages, the choice of
// the discount rules at creation (cancelled: no record) and what "Com regras" locks, the itinerary's
// value typed only with its right, states and clones refused on an approved contract and copied on
// a pending one (without quantities), the commands following their catalogue actions, the two
// reports' named parameters, and the itinerary dialog's stops and its empty search.

#include "Contratos.h"
#include "uContClienteDesconto.h"
#include "uContPassagemRequisitada.h"
#include "uItinerarioDlg.h"

#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyStdCtrls.h"
#include "uRSImprimirZeos.h"

#include "financeiro_apoio.h"

#include <QAction>
#include <QRadioButton>

namespace financeiro {
namespace {

using kyforms::Processar;

// Drives the two contract screens and the itinerary dialog through their own widgets and data
// sets, then compares what they show with what the tables hold. The base's rows are extended with
// a second state and a place in it, because cloning, state lookup and itineraries need two of
// each. A modal window blocks the call that opens it, so the helpers register the answer first and
// the test triggers the action afterwards. Rows are inserted and rights set before the screen that
// depends on them is opened or filtered.
class ContratosPassagem : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        // The base empties the database and fills the session, so it has to run before the rows:
        // place 18 below refers to company 10 and state 2 to country 1, both from Cadastros.
        FinanceiroTeste::SetUp();
        Cadastros();
        for (const char* sql : {
                 "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (2, 'SC', 'Santa Catarina', 1, 1)",
                 "INSERT INTO Localidade (Id, Nome, UF_Id, CodigoIBGE) VALUES (2, 'Joinville', 2, '4209102')",
                 "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, Pessoa_Id) VALUES"
                 " (18, '0018', 'JOINVILLE', 'Agência', 2, 10)",
             })
            Exec(QString::fromUtf8(sql));
        // Every command starts out granted. A test that needs one refused withdraws that right
        // itself before it opens the screen.
        for (const char* a :
             {"actAprovarContPassagemRequisitada", "actCancelarContPassagemRequisitada",
              "actFinalizarContPassagemRequisitada", "actVoltarPendenteContPassagemRequisitada",
              "actAlterarValorItinerarioPassagem", "actAprovarContClienteDesconto", "actCancelarContClienteDesconto",
              "actFinalizarContClienteDesconto", "actVoltarPendenteContClienteDesconto"})
            kyforms::Direito(a, true);
    }

    static TFContPassagemRequisitada* Abrir(int contrato)
    {
        // With 0 the screen stays as it opens, which suits a test that appends its own contract. A
        // positive Id narrows the master to that single record.
        TFContPassagemRequisitada* f = ExibirContPassagemRequisitada();
        if (contrato > 0)
            f->Filtrar(f->dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(contrato));
        return f;
    }
    // The choice window answered with that option (-1: cancelled).
    static void Escolher(int opcao)
    {
        // The option is captured by value because Escolher returns before the window appears; a
        // reference would by then point to a finished call.
        whenModal([opcao](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            if (opcao >= 0) {
                // The option is the position of the radio button in the window, not a stored code:
                // the first test shows that 1 ends as AssumeRegraDescto 1 and 0 as 0.
                d->findChildren<QRadioButton*>().at(opcao)->click();
                d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            } else {
                d->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
            }
            Processar();
            // Closing a window that the click left open ends its modal loop; otherwise the action
            // that opened it would not return to the test.
            closeIfOpen(*d);
        });
    }
    // The contract search answered with the contract of that number.
    static void EscolherContrato(int numero) { kyforms::EscolherNaBusca(QString::number(numero)); }
    // The stored report the step printed: "number: name=value ...", or nothing.
    static QString Impresso(const std::function<void()>& passo)
    {
        QString impresso;
        // Capturing by reference is sound here, since the step runs further down in this same
        // call, while the local text still exists.
        whenModal([&](QWidget* w) {
            auto* janela = qobject_cast<TFRSImprimirZeos*>(w);
            // A window other than the print dialog is dismissed and the text stays empty, so the
            // comparison in the test fails instead of the run hanging on an open dialog.
            if (!janela) {
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->done(-1);
                return;
            }
            QStringList p;
            // The parameters are joined in the order the dialog holds them. A report without any
            // gives just the number, the colon and a space, as in "85: ".
            for (int i = 0; i < janela->Params().Count(); ++i)
                p << janela->Params()[i].Name() + QLatin1Char('=') + janela->Params()[i].AsString();
            impresso = QString::number(janela->Layout().Numero) + QStringLiteral(": ") + p.join(QLatin1Char(' '));
            // Number and parameters are read before the dialog is cancelled, so the stored
            // report's query and layout need only be good enough to reach this window.
            janela->btnCancelar->click();
        });
        // The message Erro returns is dropped: a step that fails before printing shows up as an
        // empty result, not as an exception in the test.
        Erro(passo);
        Processar();
        return impresso;
    }
    // The number given here is what the clone search is answered with, while the returned Id is
    // what the screen is filtered by; the two should not be mixed up.
    static int ContratoPR(const QString& situacao, int numero)
    {
        return Contrato(STipoPassagemRequisitada, situacao, numero);
    }
    // Without a quantity the column is stored as NULL, not as 0, so a test can tell "no quantity"
    // from a number.
    static void UF(int contrato, int uf, const QVariant& quantidade = {})
    {
        Exec(QStringLiteral("INSERT INTO PassagemRequisitadaUF (Contrato_Id, UF_Id, Quantidade) VALUES (:C, :U, :Q)"),
             {{"C", contrato}, {"U", uf}, {"Q", quantidade.isValid() ? Variant(quantidade.toInt()) : Variant::null()}});
    }

    kyforms::AjustesBuscaTemporarios ajustes;
};

// Follows one contract from the refused creation to the change of its rule: each answer of the
// choice window is registered just before the Append or the command that opens it.
TEST_F(ContratosPassagem, PaginasEEscolhaDaRegraDeDesconto)
{
    TFContPassagemRequisitada* f = Abrir(0);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Contrato de passagens requisitadas"));
    QStringList paginas;
    for (WizardPage* p : f->Assistente->pages())
        paginas << p->title();
    EXPECT_EQ(paginas.join(QLatin1Char(',')), QStringLiteral("Principal,Faturamento,Itinerário,Agência,Contrato"));
    EXPECT_EQ(f->pagAgencia->subtitle(),
              QStringLiteral("Agências e seccionamentos com autorização exclusiva para atendimento de contrato."));

    // The data set has to be back in browse, not left in insert, or the next Append would start
    // from a half-made record.
    Escolher(-1);
    f->dsMestre->Append();
    EXPECT_EQ(f->dsMestre->State(), TDataSetState::dsBrowse) << "a cancelled choice leaves no record";

    Escolher(1);
    f->dsMestre->Append();
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Empresa_Codigo")).AsString(), QString()) << "no prefill";
    // Short codes are typed for the stored "0018" and "00001", and the client goes in by Id; the
    // Post after them needs all three to have been accepted.
    f->dsMestre->FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(QStringLiteral("18"));
    f->dsMestre->FieldByName(QStringLiteral("Empresa_Codigo")).setText(QStringLiteral("1"));
    f->dsMestre->FieldByName(QStringLiteral("Cliente_Id")).setText(QString::number(kCliente));
    f->dsMestre->Post();
    // The Id is taken after the Post and read back from the table, so the type, the flag and the
    // two defaults are checked as stored values and not as what the screen shows.
    const int contrato = f->ContratoAtual();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(TipoContrato, ' ', AssumeRegraDescto, ' ', TipoAcrescimo, ' ',"
                                   " TipoCalculoRetencao) FROM Contrato WHERE Id = :C"),
                    {{"C", contrato}}),
              QStringLiteral("Passagem Requisitada 1 Fatura Total bruto"));
    // With the discount rules the values are not typed and the itineraries page is closed.
    EXPECT_FALSE(f->edtSubTotal->isEnabled());
    EXPECT_FALSE(f->cbxTipoDesconto->isEnabled());
    EXPECT_FALSE(f->pagItinerario->isPageEnabled());
    // The command opens the same choice window as the creation, hence an answer of its own. The
    // test calls no Post afterwards, so the 0 read from the table below must have been written by
    // the command. Contar returns the selected flag here, not a number of rows.
    Escolher(0);
    f->mniAlterarRegraDescontoClick();
    EXPECT_TRUE(f->edtSubTotal->isEnabled());
    EXPECT_TRUE(f->pagItinerario->isPageEnabled());
    EXPECT_EQ(Contar(QStringLiteral("SELECT AssumeRegraDescto FROM Contrato WHERE Id = :C"), {{"C", contrato}}), 0);
}

// Contract 7 is the source of the clones, 8 an approved target and 9 a pending one; the same two
// clone buttons are judged by the situation of the target, since the source is itself approved.
TEST_F(ContratosPassagem, EstadosItinerariosEClonesNoAprovadoENoPendente)
{
    const int modelo = ContratoPR(SContratoAprovado, 7);
    // One state has a quantity and the other none, so the clone's result shows whether 30 was left
    // behind or merely absent from the start.
    UF(modelo, 1, 30);
    UF(modelo, 2);
    Exec(QStringLiteral("INSERT INTO PassagemRequisitadaItinerario (Contrato_Id, Seccionamento_Id_Origem,"
                        " Seccionamento_Id_Destino, Quantidade, Valor, Parcial) VALUES (:C, 1, 18, 3, 50, 0)"),
         {{"C", modelo}});
    const int aprovado = ContratoPR(SContratoAprovado, 8);
    TFContPassagemRequisitada* f = Abrir(aprovado);
    // The itinerary page is made the active one before its data sets and buttons are used, as an
    // operator would reach them.
    f->Assistente->setActivePage(f->pagItinerario);
    EXPECT_EQ(Erro([&] { f->Itens.dsUF->Append(); }), QStringLiteral("Este registro já foi confirmado."));
    // Cloning into an approved contract runs the same check: nothing is copied.
    EXPECT_EQ(Erro([&] { f->Itens.navUFClonar->Click(); }), QStringLiteral("Este registro já foi confirmado."));
    // The message alone would also appear if the refusal came after an insert, so the table is
    // counted too. No search answer is registered for this clone: the check has to stop it before
    // a contract is asked for.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM PassagemRequisitadaUF WHERE Contrato_Id = :C"), {{"C", aprovado}}),
        0);

    const int pendente = ContratoPR(SContratoPendente, 9);
    f->Filtrar(f->dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(pendente));
    f->Assistente->setActivePage(f->pagItinerario);
    // Each clone button opens a contract search of its own and an answer serves one window, so
    // contract 7 is chosen twice.
    EscolherContrato(7);
    f->Itens.navUFClonar->Click();
    EscolherContrato(7);
    f->Itens.navItinerarioClonar->Click();
    // State 1 had 30 in the source and comes out as "-", the same as state 2 that had none.
    // Ordering by Id also checks that the rows were copied in the source's order.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(UF_Id, ':', IFNULL(Quantidade, '-')) FROM PassagemRequisitadaUF"
                                   " WHERE Contrato_Id = :C ORDER BY Id"),
                    {{"C", pendente}}),
              QStringLiteral("1:-|2:-"))
        << "the states without their quantities";
    EXPECT_EQ(f->Itens.dsUF->RecordCount(), 2) << "reloaded";
    // Unlike the states, the itinerary keeps its figures: 3 tickets at 50 give 150.
    EXPECT_EQ(f->Itens.dsItinerario->FieldByName(QStringLiteral("Total")).AsString(), QStringLiteral("150"));
    // A typed state is looked up; an unknown one refused.
    f->Itens.dsUF->Append();
    // The refused text leaves the record in insertion, so the next line can type another state
    // into the same one.
    EXPECT_EQ(Erro([&] { f->Itens.dsUF->FieldByName(QStringLiteral("UF_Sigla")).setText(QStringLiteral("XX")); }),
              QStringLiteral("Unidade federativa não cadastrada ou indisponível: XX"));
    // Lower case finds "SC", the state added by this fixture, and fills the name beside it.
    f->Itens.dsUF->FieldByName(QStringLiteral("UF_Sigla")).setText(QStringLiteral("sc"));
    EXPECT_EQ(f->Itens.dsUF->FieldByName(QStringLiteral("UF_Nome")).AsString(), QStringLiteral("Santa Catarina"));
    // The row was only needed for the lookup; cancelling it leaves no pending insert when the
    // screen is released.
    f->Itens.dsUF->Cancel();
}

// Checks both sides of the missing right: the value is locked, yet the quantity of the same row
// can still be changed and saved.
TEST_F(ContratosPassagem, ValorDoItinerarioSoComODireito)
{
    const int pendente = ContratoPR(SContratoPendente, 3);
    Exec(QStringLiteral("INSERT INTO PassagemRequisitadaItinerario (Contrato_Id, Seccionamento_Id_Origem,"
                        " Seccionamento_Id_Destino, Quantidade, Valor, Parcial) VALUES (:C, 1, 18, 2, 33.335, 0)"),
         {{"C", pendente}});
    // Withdrawn before the screen is opened, so the lock is already in force when the row is
    // edited.
    kyforms::Direito("actAlterarValorItinerarioPassagem", false);
    TFContPassagemRequisitada* f = Abrir(pendente);
    f->Assistente->setActivePage(f->pagItinerario);
    DataSet& it = *f->Itens.dsItinerario;
    // The product is exactly 66.67. Rounding the price to two places before multiplying would give
    // 66.66 or 66.68, so this also shows that the four-place value is used.
    EXPECT_EQ(it.FieldByName(QStringLiteral("Total")).AsCurrency(), moeda("66.67")) << "2 × 33.335, halves up";
    it.Edit();
    EXPECT_TRUE(it.FieldByName(QStringLiteral("Valor")).ReadOnly());
    it.FieldByName(QStringLiteral("Quantidade")).setAsInteger(5);
    it.Post();
    // Only the quantity moves from 2 to 5. The value keeps its third decimal, so saving a row with
    // a locked value does not round or rewrite it.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Quantidade, ' ', Valor) FROM PassagemRequisitadaItinerario")),
              QStringLiteral("5 33.3350"));
}

TEST_F(ContratosPassagem, ComandosRelatoriosEClienteComDesconto)
{
    const int contrato = ContratoPR(SContratoAprovado, 5);
    kyforms::Direito("actFinalizarContPassagemRequisitada", false);
    TFContPassagemRequisitada* f = Abrir(contrato);
    // Approving stays enabled although the contract is already approved: the menu follows the
    // right, and the situation is judged elsewhere.
    EXPECT_TRUE(f->mniAprovarContrato->isEnabled());
    EXPECT_FALSE(f->mniFinalizarContrato->isEnabled());
    // Two minimal reports are enough because printing stops at the dialog. The query of 85 has no
    // parameter and that of 98 has one, which is the difference the next two checks look for.
    Exec(QStringLiteral(
        "INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas, TotalLinhas,"
        " `SQL`, Bloqueio) VALUES (85, 'Contratos', '', 6, 1, 1, 80, 66, 'SELECT 1 AS Nada', 0),"
        " (98, 'Saldo', '', 6, 1, 1, 80, 66, 'SELECT :Contrato_Id AS Contrato', 0)"));
    EXPECT_EQ(Impresso([&] { f->mniContratosAndamento->trigger(); }), QStringLiteral("85: "));
    EXPECT_EQ(Impresso([&] { f->mniSaldoContrato->trigger(); }),
              QStringLiteral("98: Contrato_Id=") + QString::number(contrato));

    // The client-discount screen's commands follow rights of their own.
    kyforms::Direito("actCancelarContClienteDesconto", false);
    // Opened after its right was withdrawn. A refused command is disabled but stays visible, which
    // the last of the three menu checks pins down.
    TFContClienteDesconto* d = ExibirContClienteDesconto();
    QStringList paginas;
    for (WizardPage* p : d->Assistente->pages())
        paginas << p->title();
    EXPECT_EQ(paginas.join(QLatin1Char(',')), QStringLiteral("Principal,Itinerários,Contrato"));
    EXPECT_TRUE(d->mniAprovarContrato->isEnabled());
    EXPECT_FALSE(d->mniCancelarContrato->isEnabled());
    EXPECT_TRUE(d->mniCancelarContrato->isVisible());

    // Approving without the merged text is refused; cloning into an approved one too.
    const int cd = Contrato(STipoClienteDesconto, SContratoPendente, 1);
    d->Filtrar(d->dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(cd));
    kyforms::Mensagens mensagens(mrYes);
    EXPECT_EQ(Erro([&] { d->mniAprovarContratoClick(); }),
              QStringLiteral("É necessária a geração do texto do contrato a partir do modelo."));
    // The command has just refused to approve, so the situation is written straight to the table.
    // Without the refresh the screen would still hold the record as it was loaded, pending.
    Exec(QStringLiteral("UPDATE Contrato SET StatusContrato = 'Aprovado' WHERE Id = :C"), {{"C", cd}});
    d->dsMestre->RefreshRecord();
    d->Assistente->setActivePage(d->pagItinerarios);
    EXPECT_EQ(Erro([&] { d->Itens.navItinerarioClonar->Click(); }), QStringLiteral("Este registro já foi confirmado."));
}

// Uses the dialog without showing it, so nothing has to answer a modal loop; setText only places
// the code, and Validate does the lookup that leaving the field would bring.
TEST_F(ContratosPassagem, DialogoDoItinerarioSemLinhas)
{
    kyforms::Mensagens mensagens;
    std::unique_ptr<TFItinerarioDlg> dlg(CreateForm<TFItinerarioDlg>());
    // The search button waits for the stops: it is off while they are empty and on once origin and
    // destination have a code, even an unknown one such as "99".
    EXPECT_FALSE(dlg->btnFiltrar->isEnabled());
    dlg->edtOrigem_Codigo->setText(QStringLiteral("1"));
    dlg->edtOrigem_Codigo->Validate();
    EXPECT_EQ(dlg->edtOrigem_Codigo->Text() + QLatin1Char('/') + dlg->edtEmbarque_Codigo->Text() + QLatin1Char('/')
                  + dlg->edtEmbarque_Nome->Text(),
              QStringLiteral("0001/0001/MATRIZ"))
        << "an origin fills an empty boarding";
    // The origin is validated again after another boarding was chosen, since a careless copy would
    // put MATRIZ back over JOINVILLE.
    dlg->edtEmbarque_Codigo->setText(QStringLiteral("0018"));
    dlg->edtEmbarque_Codigo->Validate();
    dlg->edtOrigem_Codigo->Validate();
    EXPECT_EQ(dlg->edtEmbarque_Nome->Text(), QStringLiteral("JOINVILLE")) << "a boarding of its own stays";
    // An unknown code only leaves the name empty at this point. The refusal comes when the search
    // is pressed, and it quotes the code completed to four digits, "0099".
    dlg->edtDestino_Codigo->setText(QStringLiteral("99"));
    dlg->edtDestino_Codigo->Validate();
    EXPECT_EQ(dlg->edtDestino_Nome->Text(), QString());
    EXPECT_TRUE(dlg->btnFiltrar->isEnabled());
    EXPECT_EQ(Erro([&] { dlg->btnFiltrarClick(); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0099"));
    dlg->edtDestino_Codigo->setText(QStringLiteral("18"));
    dlg->edtDestino_Codigo->Validate();
    dlg->btnFiltrarClick();
    // The joined texts must be this single message: the earlier refusal reached the test through
    // Erro and is not among them.
    EXPECT_EQ(mensagens.textos.join(QLatin1Char('|')),
              QStringLiteral("Nenhuma linha disponível para este itinerário."));
    EXPECT_FALSE(dlg->pagMestre->enabledButtons().contains(TKyJvWizardButtonKind::Finish)) << "no row, no OK";
}

} // namespace
} // namespace financeiro

/*
 * Lets the user pick contracts that are due for billing and turns the checked ones into invoices.
 * Moving forward from the parameter page calls Listar, which fills cdsFaturas; the user ticks rows
 * there, and Finish only closes the dialog with mrOk. ExecutarGerarFaturaDlg then calls Concluir
 * on the hidden dialog, which collects the ticked ids, generates behind a progress window and
 * filters the calling screen to the result. FTipoFatura has to be set before the dialog is shown,
 * because both the listing and the generation read it.
 */
#include "uGerarFaturaDlg.h"

#include "DataModule.h"
#include "KyDB.h"
#include "GeracaoFatura.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyListaColunas.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"
#include "KywwDBNavigator.h"
#include "Requisicoes.h"
#include "uBaseFat.h"
#include "uBusca.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

namespace gerarFaturaDlg {

const QString SSelecao = QStringLiteral("Selecao");

// The contracts' fields are shown, not typed: only the selection is the user's.
using C = TContratoAFaturar;
// Selecao has no counterpart in the contract struct, so its function returns false and each loaded
// row starts unticked. Contrato_Id is what the requisition list and the generation read back from
// a row.
const TKyColunasLista<TContratoAFaturar> colunasFaturas{
    {"Selecao", ftBoolean, 0, " ", 2, [](const C&) { return false; }},
    {"Contrato_Id", ftInteger, 0, "ID", 8, &C::Contrato_Id, coSomenteLeitura},
    {"Contrato_Numero", ftInteger, 0, "Numero", 7, &C::Contrato_Numero, coSomenteLeitura},
    {"Contrato_Tipo", ftString, 25, nullptr, 0, &C::Contrato_Tipo, coOculto | coSomenteLeitura},
    {"Cliente_Id", ftInteger, 0, nullptr, 0, &C::Cliente_Id, coOculto | coSomenteLeitura},
    {"Cliente_Nome", ftString, 40, "Cliente", 25, &C::Cliente_Nome, coSomenteLeitura},
    {"Empresa_Id", ftInteger, 0, nullptr, 0, &C::Empresa_Id, coOculto | coSomenteLeitura},
    {"Empresa_Codigo", ftString, 5, "Empresa", 7, &C::Empresa_Codigo, coSomenteLeitura},
    {"Responsavel_id", ftInteger, 0, nullptr, 0, &C::Responsavel_Id, coOculto | coSomenteLeitura},
    {"PlanoPagtoContrato_Id", ftInteger, 0, nullptr, 0, &C::PlanoPagto_Id, coOculto | coSomenteLeitura},
    {"PlanoPagtoContrato_Descricao", ftString, 25, "Plano pagto", 15, &C::PlanoPagto_Descricao, coSomenteLeitura},
    {"TipoDocumentoContrato_Id", ftInteger, 0, nullptr, 0, &C::TipoDocumento_Id, coOculto | coSomenteLeitura},
    {"TipoDocumentoContrato_Descricao", ftString, 25, "Tipo documento", 20, &C::TipoDocumento_Descricao,
     coSomenteLeitura},
    {"Valor_Fatura", ftCurrency, 0, "Fatura R$", 10, &C::Valor_Fatura, coSomenteLeitura, "#,##0.00"},
    {"OpcaoFaturamento", ftString, 25, nullptr, 0, &C::OpcaoFaturamento, coOculto | coSomenteLeitura},
};
using R = TRequisicaoAFaturar;
// Emissao is converted because the struct holds a plain date and the field takes a TDateTime. The
// Valor mask shows two to four decimals: 12.5 appears as 12.50 and 12.3456 in full.
const TKyColunasLista<TRequisicaoAFaturar> colunasRequisicoes{
    {"Id", ftInteger, 0, "Id", 6, &R::Requisicao_Id},
    {"Numero", ftString, 30, "Número", 15, &R::Numero},
    {"Emissao", ftDate, 0, "Emissão", 10, [](const R& r) { return TDateTime::fromQDate(r.Emissao); }},
    {"Valor", ftCurrency, 0, "Valor", 8, &R::Valor, {}, "#,##0.00##"},
    {"Situacao", ftString, 20, "Situação", 10, &R::Situacao},
};

} // namespace gerarFaturaDlg

TFGerarFaturaDlg::TFGerarFaturaDlg(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FGerarFaturaDlg"));
    setWindowTitle(QStringLiteral("Gerar fatura"));
    resize(820, 520);
    cdsFaturas = new TKyClientDataSet(this);
    cdsFaturas->setObjectName(QStringLiteral("cdsFaturas"));
    dtsFaturas = new TKyDataSource(cdsFaturas, this);
    dtsFaturas->setObjectName(QStringLiteral("dtsFaturas"));
    gerarFaturaDlg::colunasFaturas.Criar(*cdsFaturas);
    // Builds the read-only name box that stands beside a code field; the lookup fills it, so it is
    // left out of the tab order.
    const auto nome = [](const char* n, TKyEdit** membro) {
        return TKyLayoutRow{
            .Kind = ckEdit, .Name = n, .Beside = true, .ReadOnly = true, .TabStop = false, .Into = membro};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar as faturas. ", .Rows = {
            {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8,
             .StrZero = 5, .MaxLength = 5,
             .Into = &edtEmpresa_Codigo},
            nome("edtEmpresa_Nome", &edtEmpresa_Nome),
            {.Kind = ckComboEdit, .Name = "edtResponsavel_Codigo", .Caption = "Responsável", .Width = 8,
             .StrZero = 4,
             .Into = &edtResponsavel_Codigo},
            nome("edtResponsavel_Nome", &edtResponsavel_Nome),
            {.Kind = ckComboEdit, .Name = "edtCliente_Id", .Caption = "Cliente", .Width = 8,
             .DataType = dtInteger, .Into = &edtCliente_Id},
            nome("edtCliente_Nome", &edtCliente_Nome),
        }});
    // Filled by MontarPagina through .Into, so the custom buttons can only be added after the page
    // is built.
    TKywwDBNavigator* nav = nullptr;
    pagFaturas = MontarPagina(this, {.Name = "pagFaturas", .Title = "Faturas",
        .Subtitle = "Confira abaixo as faturas que serão geradas e clique em Concluir para confirmar.",
        .VisibleButtons = {K::Back, K::Finish, K::Cancel}, .EnabledButtons = {K::Back, K::Finish, K::Cancel},
        .Source = dtsFaturas, .Rows = {
            {.Kind = ckNavigator, .Name = "navFaturas", .Buttons = {nbsCustom}, .Into = &nav},
            {.Kind = ckGrid, .Name = "grdFaturas", .Into = &grdFaturas},
        }});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome},
                {.Consulta = "SELECT Pessoa.Nome FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id"
                             " WHERE PessoaEmpresa.Codigo = :Codigo AND Pessoa.eEmpresa = 1",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     TEmpresa e;
                     // No choice returns an empty optional rather than blank values, so a
                     // cancelled search is distinct from a chosen company.
                     if (!GetBusca().Empresa(e, false))
                         return std::nullopt;
                     return TKyEscolhaCodigo{e.Codigo, {e.Nome}};
                 },
                 .Mensagem = "Empresa não cadastrada ou indisponível: %s",
                 .Conexao = &DM->Connection});
    LigarCodigo(edtResponsavel_Codigo, {edtResponsavel_Nome},
                ligacaoCodigo::Seccionamento(true, "Seccionamento não cadastrado ou indisponivel: %s"));
    LigarCodigo(edtCliente_Id, {edtCliente_Nome}, ligacaoCodigo::Cliente("Cliente não cadastrado ou indisponível: %s"));
    // Refreshing runs the whole listing again, so ticks already made are lost.
    nav->AddButton(QStringLiteral("navAtualizar"), QStringLiteral("Atualizar"))->OnClick = [this](QObject*) {
        Listar();
    };
    nav->AddButton(QStringLiteral("navRequisicoes"), QStringLiteral("Requisições"))->OnClick = [this](QObject*) {
        btnRequisicoesClick();
    };
    nav->AddButton(QStringLiteral("navMarcarTodas"), QStringLiteral("Marcar todas"))->OnClick = [this](QObject*) {
        MarcarTodas(true);
    };
    nav->AddButton(QStringLiteral("navDesmarcar"), QStringLiteral("Desmarcar"))->OnClick = [this](QObject*) {
        MarcarTodas(false);
    };
    grdFaturas->setBooleanFields(grdFaturas->BooleanFields() << gerarFaturaDlg::SSelecao);
    // The list stands for contracts found in the database, so rows cannot be added or removed by
    // hand; a contract is left out by unticking it.
    grdFaturas->setExOptions(grdFaturas->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    // The user's own section is the starting filter, and it can be changed before moving on.
    edtResponsavel_Codigo->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")));
    edtResponsavel_Nome->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Nome")));
    // The run follows the dialog's closing, so that its progress window stands alone.
    Assistente->onFinishButtonClick = [this] {
        // A box just ticked may still be in the edit buffer; posting it makes the tick part of the
        // row before the dialog closes.
        if (cdsFaturas->IsEditing())
            cdsFaturas->Post();
        // Raising here prevents mrOk from being set, so the dialog stays open when there is
        // nothing to invoice.
        if (cdsFaturas->IsEmpty())
            RaiseError(SMsgNenhumRegistro);
        setModalResult(mrOk);
    };
}

void TFGerarFaturaDlg::Listar()
{
    // Holds the grid still until the method ends, including when it ends through the "no record"
    // message.
    const DisabledControls quieto(*cdsFaturas);
    cdsFaturas->EmptyDataSet();
    // The typed codes are passed as they stand, and a blank client becomes 0 through toInt. The
    // empty Contratos list names no particular contracts.
    const std::vector<TContratoAFaturar> lista =
        ContratosAFaturar(DM->Connection, {.Tipo = FTipoFatura,
                                           .Empresa_Codigo = edtEmpresa_Codigo->Text(),
                                           .Responsavel_Codigo = edtResponsavel_Codigo->Text(),
                                           .Cliente_Id = edtCliente_Id->Text().trimmed().toInt(),
                                           .Contratos = {}});
    // The old rows are already gone at this point, so an unsuccessful search leaves an empty list
    // and not the contracts of an earlier filter.
    if (lista.empty())
        RaiseInfo(SMsgNenhumRegistro);
    gerarFaturaDlg::colunasFaturas.Preencher(*cdsFaturas, lista);
}

void TFGerarFaturaDlg::MarcarTodas(bool Marcar)
{
    // The loop walks the cursor to the end; RestoreCursor puts it back on the user's row when the
    // guard goes out of scope.
    const DisabledControls quieto(*cdsFaturas, DisabledControls::RestoreCursor);
    for (cdsFaturas->First(); !cdsFaturas->Eof(); cdsFaturas->Next()) {
        // Each row is edited and posted separately, because a change applies only to the record
        // under the cursor.
        cdsFaturas->Edit();
        cdsFaturas->FieldByName(gerarFaturaDlg::SSelecao).setAsBoolean(Marcar);
        cdsFaturas->Post();
    }
}

void TFGerarFaturaDlg::btnRequisicoesClick()
{
    if (cdsFaturas->IsEmpty())
        RaiseError(SMsgNenhumRegistro);
    // A temporary dataset that exists only for this call, so the consultation has to end before
    // the method returns.
    TKyClientDataSet lista;
    lista.setObjectName(QStringLiteral("cdsRequisicoes"));
    // Takes the contract of the current row, ticked or not, and passes it as a list of one.
    gerarFaturaDlg::colunasRequisicoes.Carregar(
        lista, RequisicoesAFaturar(DM->Connection, FTipoFatura,
                                   {cdsFaturas->FieldByName(QStringLiteral("Contrato_Id")).AsInteger()}));
    ConsultaDlg(&lista, 350, 300, QStringLiteral("Requisições da fatura"),
                QStringLiteral("Requisições que irão compor a fatura."));
}

void TFGerarFaturaDlg::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Worked out before the base handler runs, while the active page is still the one being left.
    // Only the step from parameters to invoices lists again; going back leaves the rows alone.
    const bool avancando = Assistente->activePage() == pagMestre && ToPage == pagFaturas;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (avancando)
        Listar();
}

QList<int> TFGerarFaturaDlg::Concluir()
{
    // The Finish button has made the same two checks, but this method is public and must also hold
    // when called directly.
    if (cdsFaturas->IsEditing())
        cdsFaturas->Post();
    if (cdsFaturas->IsEmpty())
        RaiseError(SMsgNenhumRegistro);
    QList<int> contratos;
    {
        // The inner block ends the guard before the progress window opens, so the grid's controls
        // and cursor are restored by then.
        const DisabledControls quieto(*cdsFaturas, DisabledControls::RestoreCursor);
        for (cdsFaturas->First(); !cdsFaturas->Eof(); cdsFaturas->Next())
            if (cdsFaturas->FieldByName(gerarFaturaDlg::SSelecao).AsBoolean())
                contratos << cdsFaturas->FieldByName(QStringLiteral("Contrato_Id")).AsInteger();
    }
    TKyProgressDlg progresso;
    progresso.setCaption(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    progresso.setShowCancel(true);
    // One step for each contract: three ticked rows give a maximum of 3. With none ticked the
    // maximum is still 1, which avoids a bar of zero length.
    progresso.setMax(std::max(1, int(contratos.size())));
    progresso.Show();
    // The generation calls back as it advances, and each call moves the bar by one step.
    const QList<int> faturas =
        GerarFaturas(DM->Connection, FTipoFatura, contratos, [&progresso] { progresso.StepIt(true); });
    progresso.Close();
    // The calling screen is optional. It is left as it was when nothing was made, since an empty
    // list would produce "IN ()", which is not valid SQL; ids 10 and 11 give "Fatura.Id IN
    // (10,11)".
    if (FBaseFat && !faturas.isEmpty()) {
        QStringList ids;
        for (int id : faturas)
            ids << QString::number(id);
        FBaseFat->Filtrar(FBaseFat->dsMestre,
                          QStringLiteral("Fatura.Id IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    return faturas;
}

void ExecutarGerarFaturaDlg(TFBaseFat* BaseFat, const QString& Tipo)
{
    // The dialog is owned here and outlives ShowModal, so Concluir can still read the ticked rows
    // after the window has closed.
    std::unique_ptr<TFGerarFaturaDlg> dlg(CreateForm<TFGerarFaturaDlg>());
    dlg->FBaseFat = BaseFat;
    dlg->FTipoFatura = Tipo;
    if (dlg->ShowModal() == mrOk)
        dlg->Concluir();
}

/*
 * Runs the report as a wizard with a parameter page and a result page. Entering the result page
 * checks the parameters and loads the dataset behind the grid, and leaving it empties that
 * dataset, so shown rows belong to the parameters they were loaded with. The opener is registered
 * under its name so that it can be called without knowing this class.
 */
#include "uRelVendaCombo.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRegistros.h"

using namespace parametrosGestao;

TFRelVendaCombo::TFRelVendaCombo(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelVendaCombo"));
    setWindowTitle(QStringLiteral("Relatório de vendas combo por agente"));
    // Kept in a local because the label's caption takes a bare pointer into these bytes, which
    // must stay alive until MontarPagina returns.
    const QByteArray regra = SRegraVendaCombo.toUtf8();
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar os totais.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência",
                              .Width = 8, .StrZero = 4, .Into = &edtAgenciaEmitente_Codigo},
                             "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtAgente_Codigo", .Caption = "Agente", .Width = 8,
                              .StrZero = 6, .Into = &edtAgente_Codigo},
                             "edtAgente_Nome", &edtAgente_Nome),
            LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Into = &edtDataFinal}),
            {{.Kind = ckLabel, .Name = "lblRegra", .Caption = regra.constData()}},
        })});
    // clang-format on
    LigarCodigo(edtAgenciaEmitente_Codigo, {edtAgenciaEmitente_Nome},
                {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Seccionamento(false),
                 .Mensagem = "Agência não cadastrada ou indisponível: %s",
                 .Conexao = &DM->Connection});
    // An agent's legacy code, the one its tickets carry; an unknown code leaves the name empty.
    LigarCodigo(edtAgente_Codigo, {edtAgente_Nome},
                {.Consulta = "SELECT Pessoa.Nome FROM PessoaFuncionario JOIN Pessoa ON Pessoa.Id ="
                             " PessoaFuncionario.Pessoa_Id WHERE PessoaFuncionario.CodigoZVD = :Codigo",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     // The chosen employee's CodigoZVD goes into the edit because the report
                     // compares that text with the operator code on the tickets. When the search
                     // ends without a choice, nullopt reports that there is no code to take over.
                     TFuncionario f;
                     if (!GetBusca().Funcionario(f, false, QString()))
                         return std::nullopt;
                     return TKyEscolhaCodigo{f.CodigoZVD, {f.Nome}};
                 },
                 .Conexao = &DM->Connection});
    // Both ends start at today, so the untouched period is a single day.
    edtDataInicial->setAsDate(TDateTime::today());
    edtDataFinal->setAsDate(TDateTime::today());

    // The source and its dataset must exist before the next page is built, because that page's
    // grid is bound to dtsPassagem and the constructor then uses cdsPassagem.
    dtsPassagem = FontePagina(this, "Passagem", cdsPassagem, false);
    pageDados = MontarPagina(this, {.Name = "pageDados",
                                    .Title = "Dados",
                                    .Subtitle = "Resultado de totais das passagens vendidas agrupadas por agente.",
                                    .Source = dtsPassagem,
                                    .Rows = {{.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem}}});
    grdPassagem->setReadOnly(true);
    // Gives the grid its columns and captions before anything has been loaded.
    PrepararVendaCombo(*cdsPassagem);
}

TFRelVendaCombo::~TFRelVendaCombo() = default;

// Reads the edits at the time of the call, so Carregar asks for them after its checks have run.
TParametrosVendaCombo TFRelVendaCombo::Parametros() const
{
    return {.Agencia_Codigo = edtAgenciaEmitente_Codigo->Text().trimmed(),
            .Agente_Codigo = edtAgente_Codigo->Text().trimmed(),
            .DataInicial = Data(edtDataInicial),
            .DataFinal = Data(edtDataFinal)};
}

void TFRelVendaCombo::Carregar()
{
    VerificarPaginaParametros({.Agencia = {edtAgenciaEmitente_Codigo, edtAgenciaEmitente_Nome, true},
                               .DataInicial = edtDataInicial,
                               .DataFinal = edtDataFinal});
    // The page check above is not given the agent, so its code is validated here, before the wait
    // dialog opens.
    edtAgente_Codigo->Validate();
    try {
        // The dialog is updated before each outbound row, which is also where a cancel can break
        // off the load by throwing.
        AguardarDemonstrativo({}, [&](TKyWaitDlg& espera) {
            ProcessarVendaCombo(*cdsPassagem, DM->Connection, Parametros(), [&] { espera.Update(true); });
        });
    } catch (...) {
        // Whatever stopped the load, the dataset is put back to empty fields, and the error then
        // goes on to the caller.
        PrepararVendaCombo(*cdsPassagem);
        throw;
    }
}

void TFRelVendaCombo::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is noted before the base handler runs. ToPage is a reference that the
    // handler may change, so the tests below use its value after that call.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Loading happens on arrival from another page, not when the result page is both origin and
    // target. Going back empties the rows, so moving forward again always queries afresh.
    if (ToPage == pageDados && daPagina != pageDados)
        Carregar();
    else if (daPagina == pageDados && ToPage != pageDados)
        PrepararVendaCombo(*cdsPassagem);
}

TFRelVendaCombo* ExibirRelVendaCombo()
{
    auto* f = CreateForm<TFRelVendaCombo>(nullptr);
    f->show();
    return f;
}

void RegistrarRelVendaCombo()
{
    // The lambda drops the returned form, since a registered opener gives nothing back.
    RegistrarAbridor(QStringLiteral("ExibirRelVendaCombo"), [] { ExibirRelVendaCombo(); });
}

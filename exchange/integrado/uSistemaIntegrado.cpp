/*
 * Builds a two-page wizard: the first page takes the company, the period and an optional line and
 * agency, the second shows the tickets found and offers the files. Leaving the first page runs the
 * checks, and entering the second one runs the ticket query. The tickets file is written from the
 * rows already in cdsDados, while the sections, lines and timetables files each run their own
 * query when their button is clicked. All four end in Gravar, which asks for the folder and writes
 * the lines.
 */
#include "uSistemaIntegrado.h"

#include "ArquivoIntercambio.h"
#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "SistemaIntegradoArquivos.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uMsgDadosDlg.h"

#include <QDateTime>

namespace telaSistemaIntegrado {

const QString SCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SEmpresaNaoCadastrada = QStringLiteral("Empresa não cadastrada ou indisponível: %s");
const QString SPeriodoInvalido = QStringLiteral("Período inválido.");

} // namespace telaSistemaIntegrado

TFSistemaIntegrado::TFSistemaIntegrado(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FSistemaIntegrado"));
    setWindowTitle(QStringLiteral("Geração de arquivo sistema integrado"));
    resize(900, 560);
    // The second page takes dtsDados as its Source, so this has to run before that page is built.
    dtsDados = FontePagina(this, "Dados", cdsDados, false);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros para consulta dos bilhetes. Essa consulta compreende as linhas informadas"
                    " no cadastro do sistema integrado.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .StrZero = 5,
                              .Into = &edtEmpresa_Codigo}, "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                           .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12,
                           .Into = &edtDataFinal}),
            LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .StrZero = 5, .Into = &edtLinha_Codigo},
                             "edtLinha_Descricao", &edtLinha_Descricao),
            LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .StrZero = 4,
                              .Into = &edtAgencia_Codigo}, "edtAgencia_Nome", &edtAgencia_Nome),
        })});
    // Back, Finish and Cancel are the page's visible buttons, so Finish, relabelled "&Gerar"
    // further down, is its way to write the tickets file.
    pagDados = MontarPagina(this, {.Name = "pagDados", .Title = "Dados",
        .Subtitle = "Resultado da consulta. Clique em Gerar para gerar o arquivo .txt.",
        .VisibleButtons = {K::Back, K::Finish, K::Cancel}, .EnabledButtons = {K::Back, K::Finish, K::Cancel},
        .Source = dtsDados,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navDados", .Buttons = {nbsCustom}, .Into = &navDados},
            {.Kind = ckGrid, .Name = "grdDados", .Into = &grdDados},
        }});
    // clang-format on
    navDadosDetalhes = BotaoNavegador(navDados, {.Name = "navDadosDetalhes",
                                                 .Caption = "Detalhes",
                                                 .Icon = QStyle::SP_FileDialogContentsView,
                                                 .OnClick = [this] { navDadosDetalhesClick(); }});
    // This button and the next two do not depend on the rows in the grid: each gathers its own
    // lines, so they also work when the period has no tickets.
    navDadosSeccionamentos = BotaoNavegador(navDados, {.Name = "navDadosSeccionamentos",
                                                       .Caption = "Seccionamentos",
                                                       .Icon = QStyle::SP_DialogSaveButton,
                                                       .OnClick = [this] { navDadosSeccionamentosClick(); }});
    navDadosLinhas = BotaoNavegador(navDados, {.Name = "navDadosLinhas",
                                               .Caption = "Linhas",
                                               .Icon = QStyle::SP_DialogSaveButton,
                                               .OnClick = [this] { navDadosLinhasClick(); }});
    navDadosHorarios = BotaoNavegador(navDados, {.Name = "navDadosHorarios",
                                                 .Caption = "Horários",
                                                 .Icon = QStyle::SP_DialogSaveButton,
                                                 .OnClick = [this] { navDadosHorariosClick(); }});
    // The ticket's detail belongs to ticket management: offered while it is in the program.
    VincularServico<IDetalhePassagem>(navDadosDetalhes);
    // The rows exported have to stay those the query returned: the grid is read-only, and
    // inserting and deleting are taken out of its options.
    grdDados->setReadOnly(true);
    grdDados->setExOptions(grdDados->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    Assistente->button(K::Finish)->setText(QStringLiteral("&Gerar"));
    Assistente->onFinishButtonClick = [this] { pagDadosFinishButtonClick(); };

    // An empty name from DM means the code was not found. It is passed on as nullopt, not as a
    // list holding an empty name, which would count as a match.
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome},
                {.Procurar = [](const Variant& Codigo) -> std::optional<QStringList> {
                     const QString nome = DM->Empresa_NomeUsual(Codigo.toString());
                     if (nome.isEmpty())
                         return std::nullopt;
                     return QStringList{nome};
                 },
                 .Buscar = buscaCodigo::Empresa()});
    // The description is built from the two ends of the line, as in "CAMPO GRANDE x DOURADOS".
    // Both joins are inner, so a line without one of its sections gives no row and counts as not
    // registered.
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao},
                {.Consulta = "SELECT CONCAT(Origem.Nome, ' x ', Destino.Nome) FROM Linha"
                             " JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
                             " JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id"
                             " WHERE Linha.Codigo = :Codigo",
                 .Buscar = buscaCodigo::Linha(),
                 .Mensagem = "Linha não cadastrada ou indisponível: %s"});
    // The user's sectors bound the typed agency as they bound its search.
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome},
                {.Procurar = [](const Variant& Codigo) -> std::optional<QStringList> {
                     const QString nome = DM->Seccionamento_Nome(Codigo.toString(), true);
                     if (nome.isEmpty())
                         return std::nullopt;
                     return QStringList{nome};
                 },
                 .Buscar = buscaCodigo::Seccionamento(true),
                 .Mensagem = "Seccionamento não cadastrado ou indisponível: %s"});

    const sistemaIntegrado::TConfiguracaoArquivos configuracao =
        sistemaIntegrado::CarregarConfiguracaoArquivos(DM->ConnectionLeitura);
    FSistemaIntegrado_Id = configuracao.SistemaIntegrado_Id;
    edtEmpresa_Codigo->setText(configuracao.Empresa_Codigo);
    // The code was set by program, not typed, so the look-up is run by hand to fill in the name of
    // the proposed company.
    edtEmpresa_Codigo->Validate();
}

void TFSistemaIntegrado::FormShow()
{
    TFBaseAssMap::FormShow();
    // One value serves both ends, so the proposed period is a single day. It is set when the
    // window is shown, after the base class has done its part.
    const TDateTime hoje = TDateTime::fromQDate(QDate::currentDate());
    edtDataInicial->setDate(hoje);
    edtDataFinal->setDate(hoje);
    edtEmpresa_Codigo->setFocus();
}

void TFSistemaIntegrado::ValidarParametros()
{
    using namespace telaSistemaIntegrado;
    // Has to come before the checks below: the name filled in by this look-up is what tells a
    // registered company from an unknown one.
    edtEmpresa_Codigo->Validate();
    const QString empresa = edtEmpresa_Codigo->Text().trimmed();
    if (empresa.isEmpty())
        RaiseControlErrorFmt(edtEmpresa_Codigo, SCampoEmBranco, {QStringLiteral("Empresa")});
    // There is a code but the look-up left no name beside it, so the company is unknown; the
    // message carries the code as typed or zero-filled.
    if (edtEmpresa_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtEmpresa_Codigo, SEmpresaNaoCadastrada, {empresa});
    if (edtDataInicial->Date().isZero())
        RaiseControlErrorFmt(edtDataInicial, SCampoEmBranco, {QStringLiteral("Data inicial")});
    if (edtDataFinal->Date().isZero())
        RaiseControlErrorFmt(edtDataFinal, SCampoEmBranco, {QStringLiteral("Data final")});
    // Only the dates are compared, without their times, so a period of one day passes: 10/03 to
    // 10/03 is accepted, 10/03 to 09/03 raises.
    if (edtDataFinal->Date().datePart() < edtDataInicial->Date().datePart())
        RaiseControlError(edtDataInicial, SPeriodoInvalido);
    // Line and agency are optional filters, so there is no blank check for them; Validate is left
    // to deal with a code that was typed.
    edtLinha_Codigo->Validate();
    edtAgencia_Codigo->Validate();
}

void TFSistemaIntegrado::CarregarBilhetes()
{
    // The grid lets go of cdsDados while the load recreates its fields and rows, and is attached
    // again only once the new rows are in place.
    dtsDados->setDataSet(nullptr);
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        sistemaIntegrado::CarregarBilhetes(DM->ConnectionLeitura,
                                           {.SistemaIntegrado_Id = FSistemaIntegrado_Id,
                                            .DataInicial = edtDataInicial->Date().toQDate(),
                                            .DataFinal = edtDataFinal->Date().toQDate(),
                                            .Linha_Codigo = edtLinha_Codigo->Text().trimmed(),
                                            .Agencia_Codigo = edtAgencia_Codigo->Text().trimmed()},
                                           *cdsDados);
    });
    dtsDados->setDataSet(cdsDados);
}

void TFSistemaIntegrado::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Read before the base handler runs. ToPage is a reference the base handler may change, so the
    // tests below work on its value after that call.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (daPagina == pagMestre && ToPage != pagMestre)
        ValidarParametros();
    // The checks above raise before this point, so the query does not run on refused parameters.
    // Going back and forward again reloads the tickets, which keeps the grid in step with the
    // parameters.
    if (ToPage == pagDados && daPagina != pagDados)
        CarregarBilhetes();
}

void TFSistemaIntegrado::navDadosDetalhesClick()
{
    // The key of the ticket is read from the current row, so without rows there is nothing to
    // open.
    if (!cdsDados->Active() || cdsDados->IsEmpty())
        return;
    AbrirDetalhePassagemDaLinha(*cdsDados,
                                {.Codigo = "Codigo", .Modelo = "Modelo", .Serie = "Serie", .Bilhete = "Numero"});
}

void TFSistemaIntegrado::Gravar(const QString& Nome, const QStringList& Linhas)
{
    // Cancelling the folder returns before any file is touched and without a message, so callers
    // can't tell a cancel from a written file.
    TKyDirDlg pasta;
    if (!pasta.Execute())
        return;
    GravarArquivoNaPasta(pasta.Dir(), Nome, LinhasWin1252(Linhas));
    // Reached only when the write has returned without raising.
    InfoMsg(QStringLiteral("Arquivo gravado com sucesso."));
}

void TFSistemaIntegrado::navDadosSeccionamentosClick()
{
    // The lines are gathered before the folder is asked, so an error in the query shows up before
    // the user has chosen anything. The lines and timetables buttons keep the same order.
    QStringList linhas;
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { linhas = sistemaIntegrado::LinhasSeccionamentos(DM->ConnectionLeitura); });
    Gravar(sistemaIntegrado::SArquivoSeccionamentos, linhas);
}

void TFSistemaIntegrado::navDadosLinhasClick()
{
    QStringList linhas;
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { linhas = sistemaIntegrado::LinhasLinhas(DM->ConnectionLeitura); });
    Gravar(sistemaIntegrado::SArquivoLinhas, linhas);
}

void TFSistemaIntegrado::navDadosHorariosClick()
{
    QStringList linhas;
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        // Hoje is the window's own day, set when it was created, and has nothing to do with the
        // period typed on the first page.
        linhas = sistemaIntegrado::LinhasHorarios(DM->ConnectionLeitura, FSistemaIntegrado_Id, Hoje);
    });
    Gravar(sistemaIntegrado::SArquivoHorarios, linhas);
}

void TFSistemaIntegrado::pagDadosFinishButtonClick()
{
    if (!cdsDados->Active())
        return;
    // The peer would read a cut or unsigned amount as another value: such tickets stop the file.
    TKyClientDataSet naoCabem;
    sistemaIntegrado::BilhetesQueNaoCabem(*cdsDados, naoCabem);
    if (!naoCabem.IsEmpty()) {
        // One ticket at fault stops the whole file, before the folder is asked. The field holds
        // six digits of cents: 9.999,99 is 999999 and fits, 10.000,00 is 1000000 and does not.
        MsgDadosErro(&naoCabem, 700, 350, sistemaIntegrado::SValoresNaoCabem);
        return;
    }
    const QString nome =
        sistemaIntegrado::NomeArquivoBilhetes(edtLinha_Codigo->Text().trimmed(), QDateTime::currentDateTime());
    Gravar(nome, sistemaIntegrado::LinhasBilhetes(*cdsDados));
}

TFSistemaIntegrado* ExibirSistemaIntegrado()
{
    // The test refuses each window already open, so ShowFormBy does not reuse one and a new window
    // is created.
    return ShowFormBy<TFSistemaIntegrado>([](TFSistemaIntegrado*, bool& Aceitar) { Aceitar = false; });
}

/*
 * Shows the transported revenue of one operating company in four reports, each on its own wizard
 * page with its own table, grid, footer and menu. criarResultado builds the four alike and keeps
 * their parts in a TResultado, and carregar later finds the right one by its page. A forward move
 * checks the parameters, then the page arrived at is loaded from the reading connection, so each
 * report is read again whenever it is entered. The length of the selling party's code runs through
 * the whole form: four characters mean a section and five a company, in the lookup, the search and
 * Parametros alike.
 */
#include "uDemoReceitaTransportada.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "KyGridTexts.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyRadioDlg.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "MenuGradeDemonstrativo.h"
#include "uAreaTrabalho.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QLayout>

namespace {

// Turns the empty name by which the lookups report an unknown code into the "nothing found" that
// LigarCodigo expects.
std::optional<QStringList> uma(const QString& Nome)
{
    if (Nome.isEmpty())
        return std::nullopt;
    return QStringList{Nome};
}

} // namespace

TFDemoReceitaTransportada::TFDemoReceitaTransportada(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoReceitaTransportada"));
    setWindowTitle(QStringLiteral("Demonstrativo de receitas transportadas"));
    // Read once for both edits, so the two ends of the default period are the same day even if
    // midnight passes meanwhile.
    const Variant hoje(TDateTime::today().datePart());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetro",
        .Subtitle = "Informe os parâmetros e clique em avançar.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtAgenciadora_Codigo", .Caption = "Agenciadora", .Width = 8,
                              .Into = &edtAgenciadora_Codigo},
                             "edtAgenciadora_Nome", &edtAgenciadora_Nome),
            LinhasCodigoNome({.Name = "edtTransportadora_Codigo", .Caption = "Transportadora", .Width = 8,
                              .StrZero = 5, .Into = &edtTransportadora_Codigo},
                             "edtTransportadora_Nome", &edtTransportadora_Nome),
            {{.Kind = ckGroup, .Name = "grpSituacao", .Caption = "  Filtrar por situação  ", .Rows = {
                {.Kind = ckCheckBox, .Name = "chkViagemCancelada", .Caption = "Cancelada", .Into = &chkViagemCancelada},
                {.Kind = ckCheckBox, .Name = "chkViagemBloqueada", .Caption = "Bloqueada", .Beside = true,
                 .Into = &chkViagemBloqueada},
                {.Kind = ckCheckBox, .Name = "chkViagemConcluida", .Caption = "Concluída", .Beside = true,
                 .Into = &chkViagemConcluida},
                {.Kind = ckCheckBox, .Name = "chkHorarioParalisado", .Caption = "Paralisado", .Beside = true,
                 .Into = &chkHorarioParalisado},
            }}},
            {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Filtrar por período de saída    ",
              .Rows = LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Width = 12, .Default = hoje,
                                     .Into = &edtDataInicial},
                                    {.Kind = ckDatePicker, .Name = "edtDataFinal", .Width = 12, .Default = hoje,
                                     .Into = &edtDataFinal})}},
        })});
    // clang-format on
    // A code that finds nothing passes silently; the page check then refuses it.
    LigarCodigo(edtTransportadora_Codigo, {edtTransportadora_Nome},
                {.Procurar = [](const Variant& c) { return uma(DM->Empresa_NomeUsual(c.toString())); },
                 .Buscar = buscaCodigo::Empresa()});
    // Five characters name a selling company, four a selling section (a web portal among them).
    LigarCodigo(
        edtAgenciadora_Codigo, {edtAgenciadora_Nome},
        {.Procurar = [](const Variant& c) -> std::optional<QStringList> {
             // "0002" is looked up as a section and "00002" as a company. This edit therefore has
             // no zero fill, unlike the carrier's: padding to five would turn a section into a
             // company.
             const QString codigo = c.toString();
             return uma(codigo.size() == 4 ? DM->Seccionamento_Nome(codigo, false) : DM->Empresa_NomeUsual(codigo));
         },
         .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
             // Preselects the company. Cancelling the dialog returns nothing, so the search ends
             // without a choice.
             int tipo = 0;
             if (!TKyRadioDlg::ClassExecute(
                     QStringLiteral("Selecione o tipo"),
                     {QStringLiteral("Empresa \"Agenciadora\""), QStringLiteral("Seccionameno \"Agenciadora\"")}, tipo))
                 return std::nullopt;
             // The index follows the order of the two captions above, so they must be changed
             // together. Each call returns a search function, which the second pair of brackets
             // runs at once.
             return tipo == 0 ? buscaCodigo::Empresa()() : buscaCodigo::Seccionamento(false)();
         },
         .Aceitar =
             [](const QString& Texto) {
                 // Empty is accepted because the selling party is optional; Parametros then sends
                 // the id 0. A text such as "123" fits neither kind and is refused with the
                 // warning.
                 if (Texto.isEmpty() || Texto.size() == 4 || Texto.size() == 5)
                     return true;
                 WarningMsg(QStringLiteral("Favor informar corretamente os dados da agenciadora."));
                 return false;
             }});

    // The MVP members are passed by reference and filled in by the call. Their grids and pages do
    // not exist before it, so what uses them has to come after.
    criarResultado(
        MVP1, "MVP1", "cxGridReceitaTransportada", "4", "Operadora",
        "Relatório MVP1 - Listagem por data de saída, trazendo as receitas da empresa operadora e receita das"
        " agenciadoras.");
    criarResultado(MVP2, "MVP2", "cxGridMVP2", "MVP2", "Agenciadora",
                   "Relatório MVP2 - Listagem por data de saída, trazendo a receita da empresa operadora e receitas das"
                   " agenciadores separadas.");
    criarResultado(MVP3, "MVP3", "cxGridMVP3", "MVP3", "Percentual de receita",
                   "Resultado MVP3 - Listagem das agenciadoras e seu percentual de vendas com o total de vendas da"
                   " empresa operadora.");
    criarResultado(MVP4, "MVP4", "cxGridMVP4", "MVP4", "Passagens",
                   "Relatório MVP4 - Listagem das passagens por data de saída, detalhadas para validação e"
                   " totalização.");
    // Only the first report gets a grouping total here: the sum of Receita, with the words "Total
    // pago:" as part of the number format.
    KyAgrupamentoGrade(*MVP1.Grade)
        ->Grupos()
        .SetSoma(QStringLiteral("Receita"), QStringLiteral("Total pago: #,##0.00"));

    // The grid window: the desktop's work area, at most 1120 by 600, centred.
    CentrarNaAreaDeTrabalho(this);
}

TFDemoReceitaTransportada::~TFDemoReceitaTransportada() = default;

// Fills R from the source to the menu. Sufixo names both the source and the page, so "MVP1" gives
// "pagMVP1". What differs between the reports comes in as arguments, save the navigator of the
// ticket list.
void TFDemoReceitaTransportada::criarResultado(TResultado& R, const char* Sufixo, const char* Grade, const char* Menu,
                                               const char* Titulo, const char* Subtitulo)
{
    R.Fonte = FontePagina(this, Sufixo, R.Dados, false);
    // Held in a variable because the page description takes only a pointer to its characters.
    const QByteArray pagina = QByteArray("pag") + Sufixo;
    std::vector<TKyLayoutRow> linhas;
    // Recognised by address, so R has to be the member itself; a copy of MVP4 would get no
    // navigator.
    const bool passagens = &R == &MVP4;
    if (passagens)
        linhas.push_back({.Kind = ckNavigator, .Name = "navPassagem", .Buttons = {nbsCustom}, .Into = &navPassagem});
    linhas.push_back({.Kind = ckGrid, .Name = Grade, .Into = &R.Grade});
    R.Pagina = MontarPagina(
        this, {.Name = pagina.constData(), .Title = Titulo, .Subtitle = Subtitulo, .Source = R.Fonte, .Rows = linhas});
    // The button can be added only now, since navPassagem is filled in while the page is built.
    if (passagens) {
        navPassagemDetalhes = BotaoNavegador(navPassagem, {.Name = "navPassagemDetalhes",
                                                           .Caption = "Detalhes",
                                                           .Icon = QStyle::SP_FileDialogContentsView,
                                                           .Hint = "Detalhes da passagem",
                                                           .OnClick = [this] { navPassagemDetalhesClick(); }});
        VincularDetalhePassagem(navPassagemDetalhes);
    }
    R.Grade->setReadOnly(true);
    R.Grade->setExOptions(R.Grade->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    KyCarregarTextosGrade(*R.Grade);
    // The footer is created on the grid's parent and then added to its layout, so the grid must
    // already be placed on the page.
    R.Rodape = new TKyDBGridFooter(R.Grade, R.Grade->parentWidget());
    R.Grade->parentWidget()->layout()->addWidget(R.Rodape);
    R.Menu = MenuGradeDemonstrativo(*R.Grade, Menu);
    R.Menu->Options().Filter = KyExportFilterXlsx2007();
    R.Menu->Options().DefaultExt = QStringLiteral("xls");
}

// Three tables get their fields here. The second is left out because its columns depend on the
// data, so it stays closed until a load brings rows; carregar tests for that.
void TFDemoReceitaTransportada::FormCreate()
{
    TFBaseAssMap::FormCreate();
    PrepararMVP1(*MVP1.Dados);
    PrepararMVP3(*MVP3.Dados);
    PrepararMVP4(*MVP4.Dados);
    edtTransportadora_Codigo->setFocus();
}

// Turns the codes into ids by lookup on each call, so nothing is remembered between loads. An
// unknown carrier gives the id 0, which VerificarParametros refuses beforehand.
TParametrosReceitaTransportada TFDemoReceitaTransportada::Parametros() const
{
    const QString transportadora = edtTransportadora_Codigo->Text().trimmed(),
                  agenciadora = edtAgenciadora_Codigo->Text().trimmed();
    // The same rule as in the lookup: four characters are a section. The id alone does not tell
    // which of the two tables it belongs to, so the code travels with it.
    const bool secao = agenciadora.size() == 4;
    return {.Transportadora_Codigo = transportadora,
            .Transportadora_Nome = edtTransportadora_Nome->Text(),
            .Agenciadora_Codigo = agenciadora,
            .Transportadora_Id = DM->Empresa_Id(transportadora),
            .Agenciadora_Id = agenciadora.isEmpty() ? 0
                              : secao               ? DM->Seccionamento_Id(agenciadora)
                                                    : DM->Empresa_Id(agenciadora),
            .DataInicial = edtDataInicial->Date(),
            .DataFinal = edtDataFinal->Date(),
            .IncluirCancelada = chkViagemCancelada->isChecked(),
            .IncluirBloqueada = chkViagemBloqueada->isChecked(),
            .IncluirConcluida = chkViagemConcluida->isChecked(),
            .IncluirParalisado = chkHorarioParalisado->isChecked()};
}

// Raises on the first problem and thereby stops the page change. The order matters: the codes are
// settled first, then the blank dates, and only then are the dates compared.
void TFDemoReceitaTransportada::VerificarParametros()
{
    edtTransportadora_Codigo->Validate();
    edtAgenciadora_Codigo->Validate();
    // An id of 0 covers a code that matches no company, which the edit itself lets pass.
    if (DM->Empresa_Id(edtTransportadora_Codigo->Text().trimmed()) == 0)
        RaiseControlError(edtTransportadora_Codigo, QStringLiteral("Favor informar uma operadora \"transportadora\""));
    // One loop serves both dates; the comparison with edtDataInicial only picks the name for the
    // message.
    for (TKywwDBDateTimePicker* d : {edtDataInicial, edtDataFinal})
        if (d->Date().isZero())
            RaiseControlErrorFmt(d, QStringLiteral("O campo '%s' não pode ficar em branco."),
                                 {d == edtDataInicial ? QStringLiteral("Data inicial") : QStringLiteral("Data final")});
    const QDate de = edtDataInicial->Date().toQDate(), ate = edtDataFinal->Date().toQDate();
    // Equal dates pass, so a single day is a valid period.
    if (ate < de)
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido."));
    // The limit is the calendar year and not the length: 1 January to 31 December of one year
    // passes, while 31 December to 1 January is refused although it spans two days.
    if (de.year() != ate.year())
        RaiseControlError(edtDataInicial,
                          QStringLiteral("As datas de saída informadas devem estar dentro do mesmo ano."));
}

// Called with the target of each page change. A page that belongs to no report, such as the
// parameters, finds no result and ends the call.
void TFDemoReceitaTransportada::carregar(WizardPage* Pagina)
{
    TResultado* r = Pagina == MVP1.Pagina   ? &MVP1
                    : Pagina == MVP2.Pagina ? &MVP2
                    : Pagina == MVP3.Pagina ? &MVP3
                    : Pagina == MVP4.Pagina ? &MVP4
                                            : nullptr;
    if (!r)
        return;
    // The number serves the waiting text and the switch below, whose default branch is therefore
    // the fourth report.
    const int n = r == &MVP1 ? 1 : r == &MVP2 ? 2 : r == &MVP3 ? 3 : 4;
    // The grid is cut off while its table is refilled. It gets the table back only in
    // MostrarResultado, so a load that throws leaves the grid empty.
    r->Fonte->setDataSet(nullptr);
    const TParametrosReceitaTransportada p = Parametros();
    // Declared outside the lambda because each branch fills it and the footer needs it after the
    // wait dialog has closed.
    QStringList somados;
    const TCargaDemonstrativo carga{
        .Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados do MVP %1...").arg(n), .Cancelar = false};
    AguardarDemonstrativo(carga, [&](TKyWaitDlg& espera) {
        const auto passo = [&espera] { espera.Update(false); };
        switch (n) {
        case 1:
            CarregarMVP1(*r->Dados, DM->ConnectionLeitura, p, passo);
            somados = {QStringLiteral("Receita"), QStringLiteral("Intermediacao"), QStringLiteral("Total")};
            break;
        case 2:
            // Without rows the last result's columns stay, emptied.
            if (CarregarMVP2(*r->Dados, DM->ConnectionLeitura, p, passo) == 0 && r->Dados->Active())
                r->Dados->EmptyDataSet();
            // The revenue columns of this report are not fixed, so the ones to sum are found by
            // their name: each field that begins with "Receita" is added to the list, and the
            // others stay without a sum.
            for (int i = 0; i < r->Dados->FieldCount(); ++i)
                if (r->Dados->FieldAt(i).FieldName().startsWith(QLatin1String("Receita")))
                    somados << r->Dados->FieldAt(i).FieldName();
            break;
        case 3:
            CarregarMVP3(*r->Dados, DM->ConnectionLeitura, p, passo);
            somados = {QStringLiteral("ReceitaPaga"), QStringLiteral("Percentual")};
            break;
        default:
            CarregarMVP4(*r->Dados, DM->ConnectionLeitura, p, passo);
            somados = {QStringLiteral("ValorOperadora"), QStringLiteral("ValorAgenciadora"),
                       QStringLiteral("ValorTotal")};
        }
    });
    // The second table is still closed if it has never had rows. Then there are no columns to show
    // and the source stays detached.
    if (r->Dados->Active())
        MostrarResultado(*r->Grade, r->Rodape, *r->Fonte, *r->Dados, QString(), somados);
}

void TFDemoReceitaTransportada::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Read before the base handler, which gets ToPage by reference and may redirect the move.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // The parameters are checked on each forward move, also from one report to the next, but not
    // on the way back.
    if (Assistente->indexOf(de) < Assistente->indexOf(ToPage))
        VerificarParametros();
    // Not tied to the direction: going back from the third report to the second loads the second
    // again. After a refusal this line is not reached.
    carregar(ToPage);
}

// Opens the details of the row the cursor is on, so a closed or empty table is ruled out first and
// the click then does nothing. The four names must match the fields of the fourth report's table.
void TFDemoReceitaTransportada::navPassagemDetalhesClick()
{
    if (MVP4.Dados->Active() && !MVP4.Dados->IsEmpty())
        AbrirDetalhePassagemDaLinha(*MVP4.Dados, {.Codigo = "Passagem_Codigo",
                                                  .Modelo = "Passagem_Modelo",
                                                  .Serie = "Passagem_Serie",
                                                  .Bilhete = "Passagem_Bilhete"});
}

TFDemoReceitaTransportada* ExibirDemoReceitaTransportada()
{
    return ShowForm<TFDemoReceitaTransportada>(nullptr);
}

/*
 * Builds a two-page wizard that reads a dated ledger for one Seccionamento code and shows it in a
 * read-only grid. Moving to the result page drives the work: AssistenteActivePageChanging runs
 * ValidarParametros, then Consultar, which reads the rows through DM->ConnectionLeitura and pours
 * them into cdsDados. The column list is shared by the constructor, which creates the fields from
 * it, and by Consultar, which fills them, so Criar has to run before the first Preencher. The
 * grid's colour handler reads the same dataset.
 */
#include "uConsInventarioEstoque.h"

#include "ConsultasEstoque.h"
#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyListaColunas.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRegistros.h"

namespace consInventarioEstoque {

using estoque::TLinhaInventario;

// Tipo is hidden from the grid but must stay in the list, because the colour handler looks it up
// by name for each row it paints. Valor comes as text, so it is aligned through coDireita instead
// of having a numeric display format.
const TKyColunasLista<TLinhaInventario> colunasInventario{
    {"DataHoraRegistro",
     ftDateTime,
     0,
     "Data e hora",
     20,
     &TLinhaInventario::DataHoraRegistro,
     {},
     "dd/mm/yyyy  hh:nn  ddd"},
    {"Tipo", ftString, 15, nullptr, 0, &TLinhaInventario::Tipo, coOculto},
    {"Quantidade", ftLargeint, 0, "Quantidade", 15, &TLinhaInventario::Quantidade, {}, "#,##0.###"},
    {"SaldoQtd", ftLargeint, 0, "Saldo em quantidade", 17, &TLinhaInventario::SaldoQtd, {}, "#,##0.###"},
    {"Valor", ftString, 15, "Valor", 15, &TLinhaInventario::Valor, coDireita},
    {"SaldoValor", ftCurrency, 0, "Saldo em valor", 19, &TLinhaInventario::SaldoValor, {}, "#,##0.00##"},
};

} // namespace consInventarioEstoque

TFConsInventarioEstoque::TFConsInventarioEstoque(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsInventarioEstoque"));
    setWindowTitle(QStringLiteral("Inventário de impressos numerados"));
    resize(860, 560);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Extrato do inventário de impressos numerados.",
        .VisibleButtons = {K::Back, K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = {
            {.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período  ",
             .Rows = LinhasPeriodo({.Name = "edtDataRegistro_Inicial", .Into = &edtDataRegistro_Inicial},
                                   {.Name = "edtDataRegistro_Final", .Into = &edtDataRegistro_Final})},
            {.Kind = ckGroup, .Name = "grpSeccionamento", .Caption = "  Filtro por seccionamento  ",
             .Rows = LinhasCodigoNome({.Name = "edtSeccionamento_Codigo", .Caption = "Seccionamento", .StrZero = 4,
                                       .Into = &edtSeccionamento_Codigo},
                                      "edtSeccionamento_Nome", &edtSeccionamento_Nome)},
        }});
    // clang-format on
    const TDateTime hoje = DM->Seccionamento_DataHora().datePart();
    // Both ends start on the same day, with the time cut off by datePart, so the untouched form
    // asks for a one-day period.
    edtDataRegistro_Inicial->setAsDateTime(hoje);
    edtDataRegistro_Final->setAsDateTime(hoje);
    LigarCodigo(edtSeccionamento_Codigo, {edtSeccionamento_Nome},
                {.Procurar = procuraCodigo::Seccionamento(false), .Buscar = buscaCodigo::Seccionamento(true)});
    // Code and name come from the session as a pair, so the name is filled in directly;
    // setValidated comes last, once the text it refers to is in place.
    edtSeccionamento_Codigo->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")));
    edtSeccionamento_Nome->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Nome")));
    edtSeccionamento_Codigo->setValidated(true);

    // FontePagina has to come first: cdsDados is null until this call fills it, and Criar
    // dereferences it on the next line.
    dtsDados = FontePagina(this, "Dados", cdsDados, false);
    consInventarioEstoque::colunasInventario.Criar(*cdsDados);
    pagResultado = MontarPagina(this, {.Name = "pagResultado",
                                       .Title = "Resultado",
                                       .Subtitle = "Extrato do inventário de impressos numerados.",
                                       .VisibleButtons = {K::Back, K::Cancel},
                                       .EnabledButtons = {K::Back, K::Cancel},
                                       .Source = dtsDados,
                                       .Rows = {{.Kind = ckGrid, .Name = "grdDados", .Into = &grdDados}}});
    grdDados->setReadOnly(true);
    // The balance on the button face, entries in blue, exits in red.
    const QColor face = palette().color(QPalette::Button);
    grdDados->OnGetColor = [this, face](TKyDBGrid& g, const Field&, QColor& fundo, QColor& fonte) {
        // A negative row has no record to look up, so the colours passed in stay as they are.
        if (g.DrawnRow() < 0)
            return;
        // The value is read for the row being painted, not for the dataset's current record;
        // otherwise every row would take the colour of the selected one.
        const QString tipo =
            cdsDados->ViewValue(g.DrawnRow(), cdsDados->FieldByName(QStringLiteral("Tipo"))).toString();
        // The labels are matched exactly, accent included. Saída needs QStringLiteral, since
        // QLatin1String would read its UTF-8 bytes one by one and never match. Other labels keep
        // the colours passed in.
        if (tipo == QLatin1String("Saldo anterior")) {
            fundo = face;
            fonte = QColor(Qt::black);
        } else if (tipo == QLatin1String("Entrada"))
            fonte = QColor(Qt::blue);
        else if (tipo == QStringLiteral("Saída"))
            fonte = QColor(Qt::red);
    };
}

void TFConsInventarioEstoque::ValidarParametros()
{
    edtSeccionamento_Codigo->Validate();
    const QString codigo = edtSeccionamento_Codigo->Text().trimmed();
    if (codigo.isEmpty())
        RaiseControlErrorFmt(edtSeccionamento_Codigo->Editor(), estoque::SCampoEmBranco,
                             {QStringLiteral("Seccionamento")});
    // Asked only once the code is known not to be blank, and before the dates, so a code without a
    // ledger is reported first.
    if (!estoque::GeraInventario(DM->ConnectionLeitura, codigo))
        RaiseControlError(edtSeccionamento_Codigo->Editor(), estoque::SInventarioIndisponivel);
    edtDataRegistro_Inicial->Validate();
    edtDataRegistro_Final->Validate();
    if (edtDataRegistro_Inicial->IsNull())
        RaiseControlErrorFmt(edtDataRegistro_Inicial->Editor(), estoque::SCampoEmBranco,
                             {QStringLiteral("Data inicial")});
    if (edtDataRegistro_Final->IsNull())
        RaiseControlErrorFmt(edtDataRegistro_Final->Editor(), estoque::SCampoEmBranco, {QStringLiteral("Data final")});
    // Equal dates pass: 10/03 to 10/03 is a valid one-day period, while 10/03 to 09/03 raises.
    // Both null checks come first, so two real dates are compared.
    if (edtDataRegistro_Final->AsDateTime() < edtDataRegistro_Inicial->AsDateTime())
        RaiseControlError(edtDataRegistro_Inicial->Editor(), estoque::SPeriodoInvalido);
}

void TFConsInventarioEstoque::Consultar()
{
    std::vector<estoque::TLinhaInventario> linhas;
    // The callback fills linhas by reference, so the rows outlive the wait dialog and the dataset
    // is touched only after the query has succeeded.
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        linhas = estoque::Inventario(DM->ConnectionLeitura, edtSeccionamento_Codigo->Text().trimmed(),
                                     edtDataRegistro_Inicial->AsDateTime(), edtDataRegistro_Final->AsDateTime());
    });
    // The source is detached while the rows are replaced, so the grid does not follow a
    // half-filled dataset.
    dtsDados->setDataSet(nullptr);
    consInventarioEstoque::colunasInventario.Preencher(*cdsDados, linhas);
    dtsDados->setDataSet(cdsDados);
}

// The base class receives ToPage by reference and runs first, so the comparison uses whatever page
// it leaves there. An exception from ValidarParametros skips Consultar, and cdsDados keeps its
// earlier rows.
void TFConsInventarioEstoque::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagResultado) {
        ValidarParametros();
        Consultar();
    }
}

TFConsInventarioEstoque* ExibirConsInventarioEstoque()
{
    return ShowForm<TFConsInventarioEstoque>(nullptr);
}

/*
 * Builds a two-page wizard that searches express parcels and shows the matches in a read-only
 * grid. The parameters sit in a one-record client dataset whose field handlers turn a typed
 * section code or document into a name, raising when nothing is found. Entering the result page
 * turns that record into a TFiltroRastreio and hands it to RastrearEncomendas, which fills the
 * result dataset. The sender's id lives in FRemetente_Id, outside the record, so whatever changes
 * the document must change the id as well. Preparar has to run before the boxes are used, because
 * it creates the fields they name.
 */
#include "uRastrearEncomenda.h"

#include "DataModule.h"
#include "Field.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "KyWaitDlg.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <deque>

// Lays out the pages and wires the buttons. The rows refer to fields by name; the fields
// themselves come later, in Preparar.
TFRastrearEncomenda::TFRastrearEncomenda(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = WizardButtonKind;
    setObjectName(QStringLiteral("FRastrearEncomenda"));
    setWindowTitle(QStringLiteral("Encomendas express: Rastrear encomenda"));
    resize(860, 480);
    dtsParametros = FontePagina(this, "Parametros", cdsParametros);
    dtsResultado = FontePagina(this, "Resultado", cdsResultado, false);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmentros",
        .Subtitle = "Informe os parâmetros para rastrear as encomendas.", .Source = dtsParametros, .Rows = {
            {.Kind = ckEdit, .Name = "edtEncomenda", .Field = "Encomenda", .Caption = "Encomenda", .Width = 12},
            {.Kind = ckDatePicker, .Name = "dtpDataSaida", .Field = "DataSaida", .Caption = "Data saída", .Width = 12,
             .Beside = true},
            {.Kind = ckComboEdit, .Name = "edtOrigem_Codigo", .Field = "Origem_Codigo", .Caption = "Origem", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtSeccionamentoButtonClick("Origem"); }, .StrZero = 4},
            {.Kind = ckEdit, .Name = "edtOrigem_Nome", .Field = "Origem_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtDestino_Codigo", .Field = "Destino_Codigo", .Caption = "Destino",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtSeccionamentoButtonClick("Destino"); }, .StrZero = 4},
            {.Kind = ckEdit, .Name = "edtDestino_Nome", .Field = "Destino_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtDoc", .Field = "Documento", .Caption = "CPF / CNPJ remetente",
             .Width = 20, .OnButtonClick = [this](QObject*) { edtDocButtonClick(); }},
            {.Kind = ckEdit, .Name = "edtRemetente_Nome", .Field = "Remetente_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
        }});
    // Only Back and Cancel are offered here: a new search means going back to the parameters and
    // entering this page again.
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado",
        .Subtitle = "Encomendas encontradas.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsResultado,
        .Rows = {{.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado}}});
    // clang-format on
    grdResultado->setReadOnly(true);
    // Adds striped rows and takes away inserting and deleting, so the list can be looked through
    // but not altered from the grid.
    grdResultado->setExOptions((grdResultado->ExOptions() << dgZebraColor) >> dgAllowInsert >> dgAllowDelete);
    // Called while the grid paints. The row being painted need not be the current record, so the
    // value is read by row number through ViewValue instead of from the field.
    grdResultado->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        // Painting can happen with the dataset closed or with no data row (a negative number);
        // both leave the colours as they are.
        if (!cdsResultado->Active() || g.DrawnRow() < 0)
            return;
        const Field& movimento = cdsResultado->FieldByName("Movimento");
        if (cdsResultado->ViewValue(g.DrawnRow(), movimento).toString() == SHistoricoCancelada)
            fonte = QColor(Qt::red);
    };
}

TFRastrearEncomenda::~TFRastrearEncomenda() = default;

void TFRastrearEncomenda::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagMestre, {cdsParametros}, {paPost});
    Preparar();
}

void TFRastrearEncomenda::Preparar()
{
    cdsParametros->Criar({{"Encomenda", ftString, 20, "Encomenda"},
                          {"DataSaida", ftDate, 0, "Data saída"},
                          {"Origem_Codigo", ftString, 10, "Origem"},
                          {"Origem_Nome", ftString, 100, "Nome"},
                          {"Destino_Codigo", ftString, 10, "Destino"},
                          {"Destino_Nome", ftString, 100, "Nome"},
                          {"Documento", ftString, 20, "CPF / CNPJ remetente"},
                          {"Remetente_Nome", ftString, 150, "Nome"}});
    // The handlers hang on the fields that Criar has just made, so they are set after it. Each
    // lambda keeps the prefix as a bare pointer, which is sound because it points to a string
    // literal; a temporary string would not outlive the loop.
    for (const char* prefixo : {"Origem", "Destino"})
        cdsParametros->FieldByName(QLatin1String(prefixo) + QStringLiteral("_Codigo")).OnSetText =
            [this, prefixo](Field&, const QString& t) { SeccionamentoSetText(prefixo, t); };
    cdsParametros->FieldByName("Documento").OnSetText = [this](Field&, const QString& t) { DocumentoSetText(t); };
    // Opens the blank record that the boxes edit.
    cdsParametros->Append();
    // The id is not part of the record, so a fresh record does not reset it; without this the
    // former sender would still narrow the search.
    FRemetente_Id = 0;
    // The grid is detached while the result's columns are set up and attached again once they are
    // complete.
    grdResultado->setDataSource(nullptr);
    PrepararRastreioEncomendas(*cdsResultado, DM->ActionList.Permitido("actMostrarEncomendasRetiradas"));
    grdResultado->setDataSource(dtsResultado);
}

// Stores the code first and looks it up afterwards. An empty text clears both code and name and is
// accepted; an unknown code raises with the name left empty.
void TFRastrearEncomenda::SeccionamentoSetText(const char* Prefixo, const QString& Texto)
{
    DataSet& p = *cdsParametros;
    const QString prefixo = QLatin1String(Prefixo);
    Field& codigo = p.FieldByName(prefixo + QStringLiteral("_Codigo"));
    Field& nome = p.FieldByName(prefixo + QStringLiteral("_Nome"));
    // Cleared before the lookup, so a failed one cannot leave the former section's name beside the
    // new code.
    nome.Clear();
    QString c = Texto.trimmed();
    // Only an all-digit text is padded: "12" becomes "0012". Something like "00%" stays as typed
    // and works as a LIKE pattern, the lowest matching code giving the name. The field keeps the
    // pattern, and Filtro passes it on.
    if (!c.isEmpty() && OnlyDigits(c) == c)
        c = StrZero(c, 4);
    codigo.setAsString(c);
    if (c.isEmpty())
        return;
    const Variant achado = KyScalar(DM->Connection,
                                    QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo LIKE :Codigo"
                                                   " ORDER BY Codigo LIMIT 1"),
                                    {{"Codigo", c}});
    if (achado.isNull())
        RaiseErrorFmt(QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"), {c});
    nome.setAsString(achado.toString());
}

// Fills code and name straight from the chosen section, so no second lookup is needed. If the
// search returns false the record is untouched.
void TFRastrearEncomenda::edtSeccionamentoButtonClick(const char* Prefixo)
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    cdsParametros->EnsureEditing();
    const QString prefixo = QLatin1String(Prefixo);
    cdsParametros->FieldByName(prefixo + QStringLiteral("_Codigo")).setAsString(s.Codigo);
    cdsParametros->FieldByName(prefixo + QStringLiteral("_Nome")).setAsString(s.Nome);
}

// Name and id are emptied before any check, so an empty, invalid or unknown document leaves no
// sender behind. Both are set again only after the person is found.
void TFRastrearEncomenda::DocumentoSetText(const QString& Texto)
{
    DataSet& p = *cdsParametros;
    Field& documento = p.FieldByName("Documento");
    p.FieldByName("Remetente_Nome").Clear();
    FRemetente_Id = 0;
    documento.setAsString(Texto.trimmed());
    if (Texto.trimmed().isEmpty())
        return;
    const QString digitos = OnlyDigits(Texto);
    const QString formatado = FormatCPFCNPJ(digitos);
    if (!ValidCPFCNPJ(digitos))
        RaiseErrorFmt(QStringLiteral("Número de CPF ou CNPJ inválido: %s"), {formatado});
    documento.setAsString(formatado);
    // The digits have passed validation, so 11 of them mean a CPF and any other length a CNPJ,
    // each kept in its own table. The comparison uses the formatted text, not the bare digits.
    const QString sql = digitos.size() == 11
                            ? QStringLiteral("SELECT p.Id, p.Nome FROM Pessoa AS p JOIN PessoaFisica AS f"
                                             " ON f.Pessoa_Id = p.Id WHERE f.CPF = :Docto ORDER BY p.Id LIMIT 1")
                            : QStringLiteral("SELECT p.Id, p.Nome FROM Pessoa AS p JOIN PessoaJuridica AS j"
                                             " ON j.Pessoa_Id = p.Id WHERE j.CNPJ = :Docto ORDER BY p.Id LIMIT 1");
    auto q = KyOpenQuery(DM->Connection, sql, {{"Docto", formatado}});
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Cliente não cadastrado."));
    p.FieldByName("Remetente_Nome").setAsString(q->FieldByName(QStringLiteral("Nome")).AsString());
    FRemetente_Id = q->FieldByName(QStringLiteral("Id")).AsInteger();
}

// Sets document, name and id together from the chosen person; leaving out the id would make the
// search ignore what the box shows.
void TFRastrearEncomenda::edtDocButtonClick()
{
    TPessoa pessoa;
    if (!GetBusca().Pessoa(pessoa, false))
        return;
    cdsParametros->EnsureEditing();
    cdsParametros->FieldByName("Documento").setAsString(pessoa.CPF_CNPJ);
    cdsParametros->FieldByName("Remetente_Nome").setAsString(pessoa.Nome);
    FRemetente_Id = pessoa.Id;
}

// Posts a pending edit first, so the last typed value is in the record when it is read.
TFiltroRastreio TFRastrearEncomenda::Filtro()
{
    if (cdsParametros->IsEditing())
        cdsParametros->Post();
    const DataSet& p = *cdsParametros;
    TFiltroRastreio f;
    f.Encomenda = p.FieldByName("Encomenda").AsString().trimmed();
    // An empty date leaves DataRegistro at its default. The box is captioned as departure date,
    // but the filter applies it as the registration date.
    if (!p.FieldByName("DataSaida").IsNull())
        f.DataRegistro = p.FieldByName("DataSaida").AsDateTime();
    f.Origem_Codigo = p.FieldByName("Origem_Codigo").AsString();
    f.Destino_Codigo = p.FieldByName("Destino_Codigo").AsString();
    // The sender goes by id; the document text itself is not part of the filter.
    f.Remetente_Id = FRemetente_Id;
    return f;
}

void TFRastrearEncomenda::Rastrear()
{
    // The filter is read before the wait dialog is shown, so an error while posting comes up
    // without it.
    const TFiltroRastreio f = Filtro();
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde...Coletando informações"));
    RastrearEncomendas(DM->Connection, f, *cdsResultado);
}

// Searches on entering the result page from another one. The page being left is noted before the
// base handler runs, and ToPage is tested after it, because the base receives it by reference and
// may change it.
void TFRastrearEncomenda::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagResultado && daPagina != pagResultado)
        Rastrear();
}

TFRastrearEncomenda* ExibirRastrearEncomenda()
{
    return ShowForm<TFRastrearEncomenda>(nullptr);
}

/*
 * Loads the fares of filtered itineraries into a client grid, where they can be typed, imported
 * from a spreadsheet or raised by a percentage, and writes the changed ones back with their audit
 * rows. CarregarTarifasManuais keeps two copies of each fare, the one in CamposTarifa and the
 * loaded one in CamposTarifaCarregada; their difference drives TarifaPendente, the red rows and
 * the choice of what SalvarTarifasManuais writes. ImportarTarifaManual and AplicarPreviaGeracao
 * change the grid alone, so their values wait for that save. PrepararCdsTarifaManual,
 * PrepararCdsPreviaGeracao and PrepararDsTarifaManual create the fields the other functions look
 * up by name, so they come first. A generation runs from CalcularPreviaGeracao through the preview
 * to AplicarPreviaGeracao.
 */
#include "TarifasManuais.h"

#include "Exception.h"
#include "Formats.h"
#include "GridExport.h"
#include "KyDBClient.h"
#include "KyMetadata.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"
#include "DataSetModel.h"
#include "DataSource.h"
#include "XlsxReader.h"

#include <QHash>

#include <QScopeGuard>

#include <array>

namespace {

// The sheet's name for both ExportarTarifaManual and ImportarTarifaManual; a different name on one
// side would stop an exported file from being read back.
const QString SPlanilha = QStringLiteral("Tarifa manual");

// The itineraries with every prefix of their line and every validity of their authority; %1 the
// columns of the caller, %2 its joins, %3 the conditions of the filter.
const QString SItinerarios = QStringLiteral(R"(
    SELECT ItinerarioLinha.Id AS ItinerarioLinha_Id, PrefixoLinha.Id AS PrefixoLinha_Id,
           VigenciaTarifa.Id AS VigenciaTarifa_Id, VigenciaTarifa.VigenciaTarifaData AS VigenciaTarifa_Data,
           Linha.Codigo AS Linha_Codigo,
           CONCAT(IFNULL(SeccOrigem.Nome, ''), ' x ', IFNULL(SeccDestino.Nome, '')) AS Linha_Descricao,
           PoderConcedente.Descricao AS PoderConcedente_Descricao,
           SeccInicial.Codigo AS SeccInicial_Codigo, SeccInicial.Nome AS SeccInicial_Nome,
           SeccFinal.Codigo AS SeccFinal_Codigo, SeccFinal.Nome AS SeccFinal_Nome,
           Func_TarifaCalculada(ItinerarioLinha.Id, PrefixoLinha.VeiculoPoderConcedente_Id, VigenciaTarifa.Id)
               AS TarifaCalculada,
           %1
      FROM ItinerarioLinha
      JOIN Seccionamento AS SeccInicial ON SeccInicial.Id = ItinerarioLinha.SeccionamentoInicial_Id
      JOIN Seccionamento AS SeccFinal ON SeccFinal.Id = ItinerarioLinha.SeccionamentoFinal_Id
      JOIN Localidade AS LocInicial ON LocInicial.Id = SeccInicial.Localidade_Id
      JOIN Localidade AS LocFinal ON LocFinal.Id = SeccFinal.Localidade_Id
      JOIN Linha ON Linha.Id = ItinerarioLinha.Linha_Id
      LEFT JOIN Seccionamento AS SeccOrigem ON SeccOrigem.Id = Linha.SeccionamentoOrigem_Id
      LEFT JOIN Seccionamento AS SeccDestino ON SeccDestino.Id = Linha.SeccionamentoDestino_Id
      JOIN PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id
      JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
      JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
      JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
      JOIN VigenciaTarifa ON VigenciaTarifa.PoderConcedente_Id = PoderConcedente.Id
      LEFT JOIN TarifaManual ON TarifaManual.VigenciaTarifa_Id = VigenciaTarifa.Id
           AND TarifaManual.PrefixoLinha_Id = PrefixoLinha.Id AND TarifaManual.ItinerarioLinha_Id = ItinerarioLinha.Id
      %2
     WHERE 1 = 1 %3
     ORDER BY PoderConcedente.Descricao, VigenciaTarifa.VigenciaTarifaData, Linha.Codigo,
              TipoVeiculo.Descricao_Empresa, ItinerarioLinha.Position, ItinerarioLinha.Id, PrefixoLinha.Id)");

// The manual table's own columns: ICMS of the state pair (UFEquivalenciaICMS), the manual fares
// as 0 when there is none, the kilometres, the boarding fee the sale takes and the outbound add-ons.
const QString SColunasTabela = QStringLiteral(R"(
           IF(PoderConcedente.IncideICMS <> 0,
              IFNULL((SELECT e.ICMS FROM UFEquivalenciaICMS e
                       WHERE e.UF_Id = LocInicial.UF_Id AND e.UF_Id_Destino = LocFinal.UF_Id ORDER BY e.Id LIMIT 1), 0),
              0) AS ICMSIda,
           IF(PoderConcedente.IncideICMS <> 0,
              IFNULL((SELECT e.ICMS FROM UFEquivalenciaICMS e
                       WHERE e.UF_Id = LocFinal.UF_Id AND e.UF_Id_Destino = LocInicial.UF_Id ORDER BY e.Id LIMIT 1), 0),
              0) AS ICMSVolta,
           TipoVeiculo.Descricao_Reduzida AS TipoVeiculo_Descricao,
           IFNULL(TarifaManual.ValorIda, 0) AS TarifaIda, IFNULL(TarifaManual.ValorVolta, 0) AS TarifaVolta,
           IFNULL(TarifaManual.ValorIdaReferencial, 0) AS TarifaIdaRef,
           IFNULL(TarifaManual.ValorVoltaReferencial, 0) AS TarifaVoltaRef,
           %1 AS KmTotal,
           Func_TaxaEmbarque(SeccInicial.Id, %1, VigenciaTarifa.VigenciaTarifaData) AS TaxaEmbarque,
           (SELECT IFNULL(SUM(AdicionalTarifa.Valor), 0) FROM AdicionalTarifa
              JOIN TipoAdicionalTarifa ON TipoAdicionalTarifa.Id = AdicionalTarifa.TipoAdicionalTarifa_Id
             WHERE AdicionalTarifa.ItinerarioLinha_Id = ItinerarioLinha.Id
               AND AdicionalTarifa.VigenciaTarifa_Id = VigenciaTarifa.Id
               AND TipoAdicionalTarifa.Seguro = 0 AND AdicionalTarifa.Ida <> 0) AS Adicional)");

// The itinerary's kilometres, read by its key.
const QString SKmTotal =
    QStringLiteral("(SELECT IFNULL(SUM(k.Km), 0) FROM KmPisoTrecho k WHERE k.ItinerarioLinha_Id = ItinerarioLinha.Id)");

// The generation's columns: ICMS as the fare look-up takes it (the outgoing rate of the line's ICMS
// state, else of the state the direction leaves from), manual fares null when there is none, the
// referentials grossed up by the database.
const QString SColunasGeracao = QStringLiteral(R"(
           IF(PoderConcedente.IncideICMS <> 0, IFNULL(UFIda.ICMSSaida, 0), 0) AS ICMSIda,
           IF(PoderConcedente.IncideICMS <> 0, IFNULL(UFVolta.ICMSSaida, 0), 0) AS ICMSVolta,
           TipoVeiculo.Descricao_Reduzida AS TipoVeiculo_Descricao,
           TarifaManual.ValorIda AS TarifaIda, TarifaManual.ValorVolta AS TarifaVolta,
           IFNULL(TarifaManual.ValorIdaReferencial,
                  ROUND(Func_TarifaCalculada(ItinerarioLinha.Id, PrefixoLinha.VeiculoPoderConcedente_Id, VigenciaTarifa.Id)
                        * 100 / (100 - IF(PoderConcedente.IncideICMS <> 0, IFNULL(UFIda.ICMSSaida, 0), 0)), 2))
               AS ValorIdaReferencial,
           IFNULL(TarifaManual.ValorVoltaReferencial,
                  ROUND(Func_TarifaCalculada(ItinerarioLinha.Id, PrefixoLinha.VeiculoPoderConcedente_Id, VigenciaTarifa.Id)
                        * 100 / (100 - IF(PoderConcedente.IncideICMS <> 0, IFNULL(UFVolta.ICMSSaida, 0), 0)), 2))
               AS ValorVoltaReferencial)");

// A line with UF_Id_ICMS set joins the same state for both directions, so both take one rate;
// otherwise each direction takes the state it leaves from. The left joins keep an itinerary
// without a state, whose rate SColunasGeracao then reads as 0.
const QString SJuncaoGeracao = QStringLiteral(R"(
      LEFT JOIN UF AS UFIda ON UFIda.Id = IFNULL(Linha.UF_Id_ICMS, LocInicial.UF_Id)
      LEFT JOIN UF AS UFVolta ON UFVolta.Id = IFNULL(Linha.UF_Id_ICMS, LocFinal.UF_Id))");

// The filter's conditions, each with its bound value, only for what is given.
QString condicoes(const TFiltroTarifaManual& f, SqlBinds& binds)
{
    // Each condition starts with AND because SItinerarios ends its fixed part in WHERE 1 = 1; with
    // an empty filter the string stays empty and the SQL is still valid.
    QString c;
    // EXISTS instead of a join, so that a person with several matching company rows doesn't
    // multiply the itineraries.
    if (!f.Empresa_Codigo.isEmpty()) {
        c += QStringLiteral(" AND EXISTS (SELECT 1 FROM PessoaEmpresa WHERE PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id"
                            " AND PessoaEmpresa.Codigo = :Empresa_Codigo)");
        binds.push_back({"Empresa_Codigo", f.Empresa_Codigo});
    }
    if (f.PoderConcedente_Id) {
        c += QStringLiteral(" AND PoderConcedente.Id = :PoderConcedente_Id");
        binds.push_back({"PoderConcedente_Id", *f.PoderConcedente_Id});
    }
    if (!f.Linha_Codigo.isEmpty()) {
        c += QStringLiteral(" AND Linha.Codigo = :Linha_Codigo");
        binds.push_back({"Linha_Codigo", f.Linha_Codigo});
    }
    // Each section code matches either end of the itinerary, so giving A and B finds both A to B
    // and B to A. The named parameter appears twice in the text but is bound once.
    if (!f.SeccInicial_Codigo.isEmpty()) {
        c +=
            QStringLiteral(" AND (SeccInicial.Codigo = :SeccInicial_Codigo OR SeccFinal.Codigo = :SeccInicial_Codigo)");
        binds.push_back({"SeccInicial_Codigo", f.SeccInicial_Codigo});
    }
    if (!f.SeccFinal_Codigo.isEmpty()) {
        c += QStringLiteral(" AND (SeccInicial.Codigo = :SeccFinal_Codigo OR SeccFinal.Codigo = :SeccFinal_Codigo)");
        binds.push_back({"SeccFinal_Codigo", f.SeccFinal_Codigo});
    }
    if (f.TipoVeiculo_Id) {
        c += QStringLiteral(" AND VeiculoPoderConcedente.TipoVeiculo_Id = :TipoVeiculo_Id");
        binds.push_back({"TipoVeiculo_Id", *f.TipoVeiculo_Id});
    }
    // The loaded grid can be narrowed to one validity date here; ConsultarTarifasGeracao clears
    // this field first, since it picks the period by its id.
    if (f.DataVigencia) {
        c += QStringLiteral(" AND VigenciaTarifa.VigenciaTarifaData = :DataVigencia");
        binds.push_back({"DataVigencia", Variant(*f.DataVigencia)});
    }
    return c;
}

// x / d rounded to a whole number, halves to even or away from zero.
__int128 dividir(__int128 x, __int128 d, bool paraPar)
{
    // Moves the sign to x, since the half test below compares the remainder with a positive d. A
    // zero d has no guard here: AplicarICMS tests it before calling, and the other callers pass
    // constants.
    if (d < 0) {
        x = -x;
        d = -d;
    }
    // Works on the magnitude and restores the sign at the end, so that -2.5 and 2.5 round alike in
    // either mode.
    const bool negativo = x < 0;
    const __int128 a = negativo ? -x : x;
    __int128 q = a / d;
    const __int128 r = a % d;
    // Doubling the remainder compares it with half of d without fractions. For 5 / 2, q is 2 and
    // 2r equals d: to even it stays 2, away from zero it becomes 3. For 7 / 2, q is 3, odd, and
    // both modes give 4.
    if (2 * r > d || (2 * r == d && (!paraPar || q % 2 != 0)))
        ++q;
    return negativo ? -q : q;
}

// A fare field's value as money; empty counts as 0.
Currency valor(const Field& f)
{
    return f.IsNull() ? Currency() : f.AsCurrency();
}

// Names the rate field of a fare field's direction: the two return fares take ICMSVolta, and
// whatever other name is given falls to ICMSIda. Upper and lower case are not told apart.
const char* icmsDe(const QString& campo)
{
    return campo.compare(QLatin1String("TarifaVolta"), Qt::CaseInsensitive) == 0
                   || campo.compare(QLatin1String("TarifaVoltaRef"), Qt::CaseInsensitive) == 0
               ? "ICMSVolta"
               : "ICMSIda";
}

// A grid row by its validity, prefix and itinerary.
struct TChave {
    // Stays 0 in the keys AplicarPreviaGeracao builds, which match by prefix and itinerary alone.
    int Vigencia = 0;
    int Prefixo = 0;
    int Itinerario = 0;
    // Equality and qHash must cover the same three members; a member added to one and not to the
    // other would make QHash miss equal keys or mix different ones.
    friend bool operator==(const TChave&, const TChave&) = default;
    friend size_t qHash(const TChave& c, size_t seed = 0)
    {
        return qHashMulti(seed, c.Vigencia, c.Prefixo, c.Itinerario);
    }
};

// Reads the key from the current row of a grid or of a query result. A query whose rows go through
// here has to select the three id columns under these names.
TChave chaveDe(const DataSet& ds)
{
    return {ds.FieldByName("VigenciaTarifa_Id").AsInteger(), ds.FieldByName("PrefixoLinha_Id").AsInteger(),
            ds.FieldByName("ItinerarioLinha_Id").AsInteger()};
}

// x (1 + p / 100) to four decimals, halves away from zero, with one rounding.
Currency reajustar(Currency x, Currency p)
{
    // Raw values hold four decimals, so 100 % is 1000000 raw. For 33.33 and 5.5 %: 333300 x
    // 1055000 / 1000000 = 351631.5, rounded to 351632, that is 35.1632. The 128-bit product keeps
    // the multiplication from overflowing 64 bits; cents come later, in AplicarPreviaGeracao.
    return Currency::fromRaw(std::int64_t(dividir(__int128(x.raw()) * (1000000 + p.raw()), __int128(1000000), false)));
}

} // namespace

// Creates the grid's fields. Their order is also the layout of the spreadsheet: the export writes
// field i to column i, and the import reads the ids from columns 0 to 2 and the computed and
// manual fares from 12 to 16.
void PrepararCdsTarifaManual(TKyClientDataSet& Cds)
{
    // Inserting or moving a field up to TarifaVoltaRef shifts those columns, so
    // ImportarTarifaManual and the column range in ExportarTarifaManual have to follow, and files
    // exported before would no longer match.
    Cds.Criar({
        {"ItinerarioLinha_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"PrefixoLinha_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"VigenciaTarifa_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"VigenciaTarifa_Data", ftDate, 0, "Vigência", 0, coOculto},
        {"Linha_Codigo", ftString, 5, "Linha", 6},
        {"Linha_Descricao", ftString, 65, "Descrição da linha", 0, coOculto},
        {"PoderConcedente_Descricao", ftString, 30, "Poder concedente", 0, coOculto},
        {"TipoVeiculo_Descricao", ftString, 15, "Veículo", 14},
        {"SeccInicial_Codigo", ftString, 4, "Origem"},
        {"SeccInicial_Nome", ftString, 30, "Seccionamento origem", 20},
        {"SeccFinal_Codigo", ftString, 4, "Destino"},
        {"SeccFinal_Nome", ftString, 30, "Seccionamento destino", 20},
        {"TarifaCalculada", ftCurrency, 0, nullptr, 0, coOculto},
        {"TarifaIda", ftCurrency, 0, "Tarifa ida praticada", 12},
        {"TarifaVolta", ftCurrency, 0, "Tarifa volta praticada", 12},
        {"TarifaIdaRef", ftCurrency, 0, "Tarifa ida referencial", 12},
        {"TarifaVoltaRef", ftCurrency, 0, "Tarifa volta referencial", 12},
        {"TarifaManualAtualIda", ftCurrency, 0, nullptr, 0, coOculto},
        {"TarifaManualAtualVolta", ftCurrency, 0, nullptr, 0, coOculto},
        {"TarifaManualAtualIdaRef", ftCurrency, 0, nullptr, 0, coOculto},
        {"TarifaManualAtualVoltaRef", ftCurrency, 0, nullptr, 0, coOculto},
        {"ICMSIda", ftCurrency, 0, nullptr, 0, coOculto},
        {"ICMSVolta", ftCurrency, 0, nullptr, 0, coOculto},
        {"KmTotal", ftFloat, 0, "Km Total", 10},
        {"TaxaEmbarque", ftCurrency, 0, "Taxa de embarque", 12},
        {"Adicional", ftCurrency, 0, "Adicional", 12},
    });
    Cds.FieldByName("VigenciaTarifa_Data").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // The format goes by type, so a new currency field gets two decimals without a line of its
    // own. KmTotal is ftFloat, is passed over here and gets its single decimal below.
    for (int i = 0; i < Cds.FieldCount(); ++i)
        if (Cds.FieldAt(i).DataType() == ftCurrency)
            Cds.FieldAt(i).setDisplayFormat(QStringLiteral("#,##0.00"));
    Cds.FieldByName("KmTotal").setDisplayFormat(QStringLiteral("#,##0.0"));
}

// Returns the text and appends the filter's values to Binds; the two belong together, as the text
// holds the parameters' names. The kilometre subquery is put into SColunasTabela first, at both
// places of its %1, and the result then becomes the column list of SItinerarios, with no extra
// joins.
QString SqlTarifasManuais(const TFiltroTarifaManual& Filtro, SqlBinds& Binds)
{
    return SItinerarios.arg(QString(SColunasTabela).arg(SKmTotal), QString(), condicoes(Filtro, Binds));
}

// Opens the same SQL that SqlTarifasManuais hands out, so whoever runs that text and whoever loads
// the grid see the same rows in the same order.
std::unique_ptr<TKyZReadOnlyQuery> ConsultarTarifasManuais(SqlConnection& Conexao, const TFiltroTarifaManual& Filtro)
{
    SqlBinds binds;
    const QString sql = SqlTarifasManuais(Filtro, binds);
    return KyOpenQuery(Conexao, sql, binds);
}

// Replaces the grid's rows with the filter's result; fares typed and not saved are lost, so a
// caller that wants to keep them has to ask TarifasPendentes first.
void CarregarTarifasManuais(SqlConnection& Conexao, const TFiltroTarifaManual& Filtro, TKyClientDataSet& Cds)
{
    // The query opens before the grid is emptied, so an exception from it leaves the present rows
    // in place.
    auto q = ConsultarTarifasManuais(Conexao, Filtro);
    DisabledControls quieto(Cds);
    Cds.EmptyDataSet();
    // The result's columns by the grid's fields, matched once.
    std::vector<std::pair<const Field*, Field*>> pares;
    // Grid fields without a result column of the same name, such as TarifaManualAtualIda, get no
    // pair and are not touched by the copy.
    for (const auto& f : Cds.Fields())
        if (const Field* origem = q->FindField(f->FieldName()))
            pares.emplace_back(origem, f.get());
    // Index i joins a fare to its loaded copy, so CamposTarifa and CamposTarifaCarregada must list
    // the fares in the same order.
    std::array<std::pair<Field*, Field*>, 4> carregadas;
    for (std::size_t i = 0; i < carregadas.size(); ++i)
        carregadas[i] = {&Cds.FieldByName(CamposTarifa[i]), &Cds.FieldByName(CamposTarifaCarregada[i])};
    for (q->First(); !q->Eof(); q->Next()) {
        Cds.Append();
        for (const auto& [origem, destino] : pares)
            destino->setValue(origem->Value());
        // Runs after the copy above, since it reads the fares just set. Without it a fresh row
        // would differ from its loaded values and count as pending.
        for (const auto& [tarifa, carregada] : carregadas)
            carregada->setValue(tarifa->Value());
        Cds.Post();
    }
    Cds.First();
}

Currency CalcularTarifaComICMS(Currency Tarifa, Currency ICMS)
{
    // Tarifa x (100 + ICMS) / 100 in cents: raw x (1000000 + ICMS raw) / (1000000 x 100).
    const __int128 x = __int128(Tarifa.raw()) * (1000000 + ICMS.raw());
    // The division yields whole cents and the factor 100 brings them back to four decimals. For
    // 10.15 at 10 %: 101500 x 1100000 / 100000000 = 1116.5, which goes to the even 1116, so the
    // fare is 11.16.
    return Currency::fromRaw(std::int64_t(dividir(x, __int128(100000000), true)) * 100);
}

// Finds the price of which the rate is a part: fare / (1 - ICMS / 100), to the cent, halves away
// from zero. At 12 %, 88.00 gives 880000 x 1000000 / 88000000 = 10000 cents, or 100.00. A rate
// above 100 % makes the divisor negative, and so the price of a positive fare.
std::optional<Currency> AplicarICMS(Currency Tarifa, Currency ICMS)
{
    // SafeDiv's rule: no quotient when the divisor is 0, here an ICMS of 100 %.
    const __int128 divisor = __int128(1000000 - ICMS.raw()) * 100;
    // An empty result keeps "no price" apart from a price of 0; ReajustarTarifa turns it into 0.
    if (divisor == 0)
        return std::nullopt;
    return Currency::fromRaw(std::int64_t(dividir(__int128(Tarifa.raw()) * 1000000, divisor, false)) * 100);
}

QString FormatarTarifa(Currency Valor)
{
    return FormatCurr(QStringLiteral("#,##0.00"), Valor);
}

// Turns typed text into a positive fare in cents. Unreadable text, 0, a negative value and an
// amount that rounds to 0.00, such as 0,004, all give an empty result, so the caller can't tell
// them apart.
std::optional<Currency> LerTarifaDigitada(const QString& Texto)
{
    QString t = Texto.trimmed();
    // Dots count as thousands separators and are dropped before parsing: "1.234,50" becomes
    // "1234,50", and "12.50" is read as 1250.
    t.remove(QLatin1Char('.'));
    const Currency v = Currency::parse(t).value_or(Currency()).rounded(2);
    if (v <= Currency())
        return std::nullopt;
    return v;
}

// Gives the text of a fare cell. A manual fare above 0 is shown as it is. Without one, Exibindo
// shows the computed fare with the direction's ICMS, and otherwise the text is 0.00, so a computed
// value doesn't enter the editor as if it had been typed.
QString TextoTarifa(const DataSet& Cds, const QString& Campo, bool Exibindo)
{
    const Field& f = Cds.FieldByName(Campo);
    const Currency v = valor(f);
    if (v > Currency())
        return FormatarTarifa(v);
    const Currency calculada = valor(Cds.FieldByName("TarifaCalculada"));
    // The computed fare is formatted here and not written to the field, so showing it doesn't make
    // the row pending.
    if (Exibindo && calculada > Currency())
        return FormatarTarifa(CalcularTarifaComICMS(calculada, valor(Cds.FieldByName(icmsDe(Campo)))));
    return FormatarTarifa(Currency());
}

// Looks at the current row. valor reads an empty fare as 0, so a fare that went from empty to 0
// doesn't count as a change here.
bool TarifaPendente(const DataSet& Cds)
{
    for (std::size_t i = 0; i < std::size(CamposTarifa); ++i)
        if (valor(Cds.FieldByName(CamposTarifa[i])) != valor(Cds.FieldByName(CamposTarifaCarregada[i])))
            return true;
    return false;
}

// Tells whether some row of the view has fares that differ from the loaded ones; a closed dataset
// has none.
bool TarifasPendentes(DataSet& Cds)
{
    if (!Cds.Active())
        return false;
    // Relies on CorTarifaManual deciding red from the whole row before it looks at the field name,
    // which is why an empty name will do. Changing that colour or that order would break this
    // test.
    for (int r = 0; r < Cds.ViewRowCount(); ++r)
        if (CorTarifaManual(Cds, r, QString()) == QColor(Qt::red))
            return true;
    return false;
}

// Colours a cell: red across the whole row when one of its fares differs from the loaded one, blue
// for a fare cell above 0 in an unchanged row, and an invalid QColor, meaning no colour of its
// own, for the rest.
QColor CorTarifaManual(DataSet& Cds, int Linha, const QString& Campo)
{
    // Reads the row by its view index instead of moving the dataset's cursor, since painting
    // covers rows other than the current one.
    const auto em = [&Cds, Linha](const char* c) { return Cds.ViewValue(Linha, Cds.FieldByName(c)).toCurrency(); };
    for (std::size_t i = 0; i < std::size(CamposTarifa); ++i)
        if (em(CamposTarifa[i]) != em(CamposTarifaCarregada[i]))
            return QColor(Qt::red);
    for (const char* c : CamposTarifa)
        if (Campo.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return em(c) > Currency() ? QColor(Qt::blue) : QColor();
    return QColor();
}

// Describes the TarifaManual table for SalvarTarifasManuais, which takes the table name, the
// column lists and the audited columns from this metadata and writes its own statements.
void PrepararDsTarifaManual(TKyZDataSet& Ds)
{
    // The three flags feed the three lists of the save: ffInsert the inserted columns, ffModify
    // the updated ones, ffHistory the audited ones. A field added with them also needs a value in
    // TMudanca::Valores, or an empty one is written.
    const TKyMetaFieldFlags gravado = ffInsert | ffModify | ffHistory;
    Ds.setIdField(QStringLiteral("Id"));
    // The key isn't null in a stored row, so this filter matches nothing and the dataset opens
    // empty; the save finds the stored rows by itself.
    Ds.Metadata().Describe(
        {.TableName = "TarifaManual", .Filter = "TarifaManual.Id IS NULL"},
        {
            {.FieldName = "Id", .Origin = "TarifaManual.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "VigenciaTarifa_Id", .DataType = ftInteger, .Flags = gravado},
            {.FieldName = "PrefixoLinha_Id", .DataType = ftInteger, .Flags = gravado},
            {.FieldName = "ItinerarioLinha_Id", .DataType = ftInteger, .Flags = gravado},
            {.FieldName = "ValorIda", .DataType = ftFloat, .Flags = gravado},
            {.FieldName = "ValorVolta", .DataType = ftFloat, .Flags = gravado},
            {.FieldName = "ValorIdaReferencial", .DataType = ftFloat, .Flags = gravado},
            {.FieldName = "ValorVoltaReferencial", .DataType = ftFloat, .Flags = gravado},
        });
}

namespace {

// Rows written per statement.
constexpr std::size_t LinhasPorComando = 50;

// Bound names that outlive the statements run with them: "Prefixo" and a number.
class Nomes {
public:
    // Returns a pointer to a name kept by this object, for binds that hold a const char* and not a
    // copy of their own. nome("V", 12) gives "V12".
    const char* operator()(const char* prefixo, std::size_t n)
    {
        m_nomes.push_back(std::make_unique<QByteArray>(QByteArray(prefixo) + QByteArray::number(qulonglong(n))));
        return m_nomes.back()->constData();
    }

private:
    // Each name sits in its own allocation, so the vector can grow without moving the names
    // already handed out.
    std::vector<std::unique_ptr<QByteArray>> m_nomes;
};

// A stored manual fare row and the values of its columns by name.
struct TLinhaGravada {
    // The row's key, used by the delete, the update and the audit. Valores holds the state before
    // the change, read under the lock.
    int Id = 0;
    QHash<QString, Variant> Valores;
};

} // namespace

// Collects the changed rows of the grid, writes them in batches inside a retried block and then
// marks them as loaded. Returns the number of changed rows, which includes a row that needed no
// statement, such as one with no fare above 0 and no stored row.
int SalvarTarifasManuais(TKyZDataSet& Ds, TKyClientDataSet& Cds)
{
    // Settles a row still being edited first, so that the loop below reads its final values.
    Cds.CheckBrowseMode();
    DisabledControls quieto(Cds, DisabledControls::RestoreCursor);
    // The columns the dataset writes and audits: the three ids and the four fares.
    const char* const colunasTarifa[] = {"ValorIda", "ValorVolta", "ValorIdaReferencial", "ValorVoltaReferencial"};
    // Holds what one changed row needs after the walk: where it is in the grid, its key, the fares
    // as the grid has them and the values to write. The retried block works from these copies and
    // not from the grid, so a second attempt sees the same input.
    struct TMudanca {
        int RecNo;
        TChave Chave;
        std::array<Variant, 4> Tarifas;
        QHash<QString, Variant> Valores; // what is written, by column
    };
    std::vector<TMudanca> mudancas;
    for (Cds.First(); !Cds.Eof(); Cds.Next()) {
        bool mudou = false;
        TMudanca m{Cds.RecNo(), chaveDe(Cds), {}, {}};
        for (std::size_t i = 0; i < m.Tarifas.size(); ++i) {
            m.Tarifas[i] = Cds.FieldByName(CamposTarifa[i]).Value();
            // Compares each fare with its loaded copy. Rows without a difference are skipped
            // below, so their stored rows are neither locked nor written.
            if (!TKyZDataSet::SameValue(m.Tarifas[i], Cds.FieldByName(CamposTarifaCarregada[i]).Value()))
                mudou = true;
        }
        if (!mudou)
            continue;
        m.Valores.insert(QStringLiteral("VigenciaTarifa_Id"), m.Chave.Vigencia);
        m.Valores.insert(QStringLiteral("PrefixoLinha_Id"), m.Chave.Prefixo);
        m.Valores.insert(QStringLiteral("ItinerarioLinha_Id"), m.Chave.Itinerario);
        // An empty fare is written as 0. A row with 12.50 outbound and the other three empty
        // stores 12.50, 0, 0, 0, while Tarifas keeps the empties for the grid.
        for (std::size_t i = 0; i < m.Tarifas.size(); ++i)
            m.Valores.insert(QString::fromLatin1(colunasTarifa[i]),
                             Variant(m.Tarifas[i].isNullOrUnassigned() ? Currency() : m.Tarifas[i].toCurrency()));
        mudancas.push_back(std::move(m));
    }
    if (mudancas.empty())
        return 0;

    SqlConnection& c = *Ds.Connection();
    const TKyMetadata& meta = Ds.Metadata();
    const QString tabela = meta.UpdateTable();
    // The key column is left out of the three lists: the database gives it on insert, and the
    // statements below name Id themselves where they need it.
    std::vector<const TKyMetaField*> inseridos, alterados, auditados;
    for (const auto& f : meta.Fields()) {
        if (f->has(ffKey))
            continue;
        if (f->has(ffInsert))
            inseridos.push_back(f.get());
        if (f->has(ffModify))
            alterados.push_back(f.get());
        if (f->has(ffHistory))
            auditados.push_back(f.get());
    }
    // Brings a value to the field's declared type before it is bound or compared, so a fare from
    // the grid and one read from the table meet in the same form. A column missing from the hash
    // yields an empty Variant.
    const auto valorDe = [](const QHash<QString, Variant>& valores, const TKyMetaField& f) {
        return coerceToFieldType(valores.value(f.GetOriginField()), f.DataType);
    };
    // Declared outside the retried block so that the names outlive each statement; a new attempt
    // adds further names and leaves the earlier ones alone.
    Nomes nome;

    // Two saves over keys of one period lock the gaps of the keys not stored yet and insert there:
    // the server ends one of them in a deadlock, and it starts over.
    KyRetryOnDeadlock(c, [&] {
        // The stored rows of the changed keys, locked until the end.
        QHash<TChave, TLinhaGravada> gravadas;
        // Id isn't among the insert columns and has to be added. The three id columns come from
        // that list, and chaveDe below needs them.
        QStringList colunas{QStringLiteral("Id")};
        for (const TKyMetaField* f : inseridos)
            colunas << f->GetOriginField();
        // Works through the changes in blocks of LinhasPorComando: 120 changes make blocks of 50,
        // 50 and 20. The names use the absolute index k, so the last block binds V100 to V119.
        for (std::size_t de = 0; de < mudancas.size(); de += LinhasPorComando) {
            SqlBinds binds;
            QStringList tuplas;
            for (std::size_t k = de; k < std::min(mudancas.size(), de + LinhasPorComando); ++k) {
                const char *v = nome("V", k), *p = nome("P", k), *i = nome("I", k);
                tuplas << QStringLiteral("(:%1, :%2, :%3)").arg(QLatin1String(v), QLatin1String(p), QLatin1String(i));
                binds.push_back({v, mudancas[k].Chave.Vigencia});
                binds.push_back({p, mudancas[k].Chave.Prefixo});
                binds.push_back({i, mudancas[k].Chave.Itinerario});
            }
            auto q = KyOpenQuery(
                c,
                QStringLiteral("SELECT %1 FROM %2 WHERE (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id)"
                               " IN (%3) FOR UPDATE")
                    .arg(colunas.join(QStringLiteral(", ")), tabela, tuplas.join(QStringLiteral(", "))),
                binds);
            // Keys without a stored row simply don't appear in gravadas, and that absence is what
            // later makes them inserts.
            for (q->First(); !q->Eof(); q->Next()) {
                TLinhaGravada g{q->FieldByName("Id").AsInteger(), {}};
                for (const TKyMetaField* f : inseridos)
                    g.Valores.insert(f->GetOriginField(), q->FieldByName(f->GetOriginField()).Value());
                gravadas.insert(chaveDe(*q), std::move(g));
            }
        }

        // Each change as a delete (all four fares 0 or empty), an update or an insert.
        std::vector<const TMudanca*> excluir, alterar, incluir;
        // The choice rests on the rows just read under the lock and not on what the grid loaded,
        // so a fare stored by someone else in the meantime is updated instead of inserted a second
        // time.
        for (const TMudanca& m : mudancas) {
            bool algum = false;
            for (const Variant& v : m.Tarifas)
                if (!v.isNullOrUnassigned() && v.toCurrency() > Currency())
                    algum = true;
            // A change without a fare above 0 deletes the stored row if there is one and needs no
            // statement if there is none.
            const bool existe = gravadas.contains(m.Chave);
            if (!algum) {
                if (existe)
                    excluir.push_back(&m);
            } else {
                (existe ? alterar : incluir).push_back(&m);
            }
        }

        // The audit rows of one operation, as a post writes them: one per audited field of each row
        // (Alteracao: only the fields whose value changes), with the field's text of the value.
        struct TAuditoria {
            // Antes is null for an insert and Depois is null for a delete; auditar reads the kind
            // of change from that. Both point into hashes owned elsewhere, which must stay
            // unchanged until the call is over.
            int Chave;
            const QHash<QString, Variant>* Antes;
            const QHash<QString, Variant>* Depois;
        };
        // Goes field by field, since each audit call covers a single column. If three updated rows
        // differ in ValorIda alone, that field sends three records and the others send nothing.
        const auto auditar = [&](const QString& operacao, const std::vector<TAuditoria>& linhas) {
            for (const TKyMetaField* f : auditados) {
                std::vector<std::pair<int, QString>> registros;
                for (const TAuditoria& l : linhas) {
                    const Variant depois = l.Depois ? valorDe(*l.Depois, *f) : Variant();
                    const Variant antes = l.Antes ? valorDe(*l.Antes, *f) : Variant();
                    // The comparison applies to updates alone; an insert or a delete lacks one
                    // side and records the field whatever its value.
                    if (l.Antes && l.Depois && TKyZDataSet::SameValue(depois, antes))
                        continue;
                    // The text is the new value for inserts and updates, and the old one for
                    // deletes.
                    registros.emplace_back(l.Chave, fieldValueText(l.Depois ? depois : antes, f->DataType));
                }
                for (std::size_t de = 0; de < registros.size(); de += LinhasPorComando) {
                    SqlBinds binds;
                    QStringList selecoes;
                    for (std::size_t k = de; k < std::min(registros.size(), de + LinhasPorComando); ++k) {
                        const char *ch = nome("Chave", k), *va = nome("Valor", k);
                        selecoes << QStringLiteral("SELECT :%1 AS Chave, :%2 AS Valor")
                                        .arg(QLatin1String(ch), QLatin1String(va));
                        binds.push_back({ch, registros[k].first});
                        binds.push_back({va, registros[k].second});
                    }
                    KyAuditarEmLote(c, operacao, tabela, f->GetOriginField(), f->DataType,
                                    selecoes.join(QStringLiteral(" UNION ALL ")), binds, Ds.User());
                }
            }
        };

        // The rows here were found in gravadas, so operator[] adds no entry. That matters because
        // linhas keeps pointers into the hash, and an insertion could move its contents.
        if (!excluir.empty()) {
            std::vector<TAuditoria> linhas;
            QList<Variant> ids;
            for (const TMudanca* m : excluir) {
                const TLinhaGravada& g = gravadas[m->Chave];
                linhas.push_back({g.Id, &g.Valores, nullptr});
                ids << Variant(g.Id);
            }
            auditar(QStringLiteral("Exclusao"), linhas);
            // mid stops at the end of the list, so the last, shorter block needs no check of its
            // own.
            for (qsizetype de = 0; de < ids.size(); de += qsizetype(LinhasPorComando)) {
                SqlBinds binds;
                KyExecSQL(c,
                          QStringLiteral("DELETE FROM %1 WHERE Id IN (%2)")
                              .arg(tabela, KyBindList("Excluida", ids.mid(de, qsizetype(LinhasPorComando)), binds)),
                          binds);
            }
        }

        // Updates many rows with different values in one statement: the block's new values form a
        // derived table, Novo, joined to the table by Id. This spares one statement per row.
        if (!alterar.empty()) {
            std::vector<TAuditoria> linhas;
            for (const TMudanca* m : alterar) {
                const TLinhaGravada& g = gravadas[m->Chave];
                linhas.push_back({g.Id, &g.Valores, &m->Valores});
            }
            auditar(QStringLiteral("Alteracao"), linhas);
            // Takes the columns from the same list as the SELECTs below, so each assignment finds
            // its column in Novo.
            QStringList atribuicoes;
            for (const TKyMetaField* f : alterados)
                atribuicoes << QStringLiteral("%1.%2 = Novo.%2").arg(tabela, f->GetOriginField());
            for (std::size_t de = 0; de < alterar.size(); de += LinhasPorComando) {
                SqlBinds binds;
                QStringList selecoes;
                for (std::size_t k = de; k < std::min(alterar.size(), de + LinhasPorComando); ++k) {
                    const char* id = nome("Id", k);
                    QStringList campos{QStringLiteral(":%1 AS Id").arg(QLatin1String(id))};
                    binds.push_back({id, gravadas[alterar[k]->Chave].Id});
                    // Column name plus index makes the parameter unique in the statement:
                    // ValorIda0 for the first row, ValorIda1 for the second.
                    for (const TKyMetaField* f : alterados) {
                        const char* n = nome(f->GetOriginField().toLatin1().constData(), k);
                        campos << QStringLiteral(":%1 AS %2").arg(QLatin1String(n), f->GetOriginField());
                        binds.push_back({n, valorDe(alterar[k]->Valores, *f)});
                    }
                    selecoes << QStringLiteral("SELECT ") + campos.join(QStringLiteral(", "));
                }
                KyExecSQL(c,
                          QStringLiteral("UPDATE %1 JOIN (%2) AS Novo ON Novo.Id = %1.Id SET %3")
                              .arg(tabela, selecoes.join(QStringLiteral(" UNION ALL ")),
                                   atribuicoes.join(QStringLiteral(", "))),
                          binds);
            }
        }

        // Inserts come last and are audited after the write, unlike the other two operations,
        // because the audit needs the keys the database gives to the new rows.
        if (!incluir.empty()) {
            QStringList nomesColunas;
            for (const TKyMetaField* f : inseridos)
                nomesColunas << f->GetOriginField();
            KyMultiInsertLimits limites;
            // The limit counts values and not rows, hence the multiplication: with seven insert
            // columns it is 350 values, or 50 rows.
            limites.values = LinhasPorComando * inseridos.size();
            KyMultiInsert insercao(
                c, QStringLiteral("INSERT INTO %1 (%2)").arg(tabela, nomesColunas.join(QStringLiteral(", "))), {},
                limites);
            // The values must follow the order of nomesColunas; both loops go over inseridos,
            // which keeps them aligned.
            for (const TMudanca* m : incluir) {
                std::vector<KyInsertValue> valores;
                for (const TKyMetaField* f : inseridos)
                    valores.emplace_back(valorDe(m->Valores, *f));
                insercao.Add(valores);
            }
            // Sends what is still waiting in the insert. It has to precede the reading of the
            // keys, which would otherwise miss those rows.
            insercao.Send();
            // The new rows' keys, by the unique three ids.
            QHash<TChave, int> novas;
            for (std::size_t de = 0; de < incluir.size(); de += LinhasPorComando) {
                SqlBinds binds;
                QStringList tuplas;
                for (std::size_t k = de; k < std::min(incluir.size(), de + LinhasPorComando); ++k) {
                    const char *v = nome("V", k), *p = nome("P", k), *i = nome("I", k);
                    tuplas
                        << QStringLiteral("(:%1, :%2, :%3)").arg(QLatin1String(v), QLatin1String(p), QLatin1String(i));
                    binds.push_back({v, incluir[k]->Chave.Vigencia});
                    binds.push_back({p, incluir[k]->Chave.Prefixo});
                    binds.push_back({i, incluir[k]->Chave.Itinerario});
                }
                auto q = KyOpenQuery(
                    c,
                    QStringLiteral("SELECT Id, VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id FROM %1"
                                   " WHERE (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id) IN (%2)")
                        .arg(tabela, tuplas.join(QStringLiteral(", "))),
                    binds);
                // The database returns the rows in no fixed order, so they are matched by their
                // key and not by their position.
                for (q->First(); !q->Eof(); q->Next())
                    novas.insert(chaveDe(*q), q->FieldByName("Id").AsInteger());
            }
            std::vector<TAuditoria> linhas;
            for (const TMudanca* m : incluir)
                linhas.push_back({novas.value(m->Chave), nullptr, &m->Valores});
            auditar(QStringLiteral("Inclusao"), linhas);
        }
    });

    // Committed: the rows' fares are now what is stored.
    for (const TMudanca& m : mudancas) {
        // Returns to the row by the number noted in the first walk, which holds because the grid
        // gains and loses no rows in between.
        Cds.setRecNo(m.RecNo);
        Cds.Edit();
        // Copies the grid's own values, empties included, and not the zeros written to the table,
        // so that SameValue finds no difference at the next save. An exception in the block above
        // skips this loop, and the rows stay pending.
        for (std::size_t i = 0; i < m.Tarifas.size(); ++i)
            Cds.FieldByName(CamposTarifaCarregada[i]).setValue(m.Tarifas[i]);
        Cds.Post();
    }
    return int(mudancas.size());
}

// Writes the grid to a spreadsheet that ImportarTarifaManual can read back: hidden fields
// included, field names as titles and columns in field order. The cursor is restored at the end.
void ExportarTarifaManual(TKyClientDataSet& Cds, const QString& Arquivo, const TProgressoPlanilha& Progresso)
{
    DisabledControls quieto(Cds, DisabledControls::RestoreCursor);
    DataSource fonteDados(&Cds);
    DataSetModel modelo;
    modelo.setDataSource(&fonteDados);
    std::vector<GridExportColumn> colunas;
    // The hidden ids have to go out too, since the import finds its rows by them. Titles are the
    // field names and not the captions.
    for (int i = 0; i < Cds.FieldCount(); ++i)
        colunas.push_back({i, Cds.FieldAt(i).FieldName()});
    GridExportSource fonte;
    fonte.model = &modelo;
    fonte.columns = colunas;
    // M1:P1, the computed fare and the outbound fares.
    const GridExportSheet folha{SPlanilha, [](int coluna) { return coluna >= 12 && coluna <= 15; }};
    // Gives one cell's content. An empty value keeps the cell's default kind, and the import then
    // takes an empty fare cell as no fare.
    fonte.cell = [&Cds](int linha, int coluna) {
        Field& f = Cds.FieldAt(coluna);
        const Variant v = Cds.ViewValue(linha, f);
        GridExportCell c;
        if (v.isNullOrUnassigned())
            return c;
        // Numbers leave as text with thousands separators and two decimals, so 1234.5 comes out in
        // the pattern #,##0.00; lerId and lerValor undo that format for text cells.
        c.kind = GridExportCell::Text;
        if (f.DataType() == ftCurrency || f.DataType() == ftFloat)
            c.text = FormatCurr(QStringLiteral("#,##0.00"), v.toCurrency());
        else if (f.DataType() == ftDate)
            c.text = DateToStr(v.toDateTime());
        else
            c.text = v.toString();
        return c;
    };
    // The bar counts fields and rows together: with 26 fields and 200 rows the total is 226, and
    // the rows' progress starts from 26.
    const int total = Cds.RecordCount() + Cds.FieldCount();
    if (Progresso)
        Progresso(0, total);
    ExportGrid(
        fonte, Arquivo,
        [&](int feitas, int) {
            if (Progresso)
                Progresso(Cds.FieldCount() + feitas, total);
        },
        folha);
}

namespace {

// An id cell: a whole number, written as a number or as text.
std::optional<int> lerId(const XlsxCell& c)
{
    // An empty id cell is refused like an unreadable one, since a row without its whole key can't
    // be matched.
    if (c.isEmpty())
        return std::nullopt;
    QString t = c.value.trimmed();
    // In a text cell a dot separates thousands, so "1.234" is 1234. In a numeric cell it is the
    // decimal mark and has to stay, or 12.5 would pass as 125.
    if (!c.number)
        t.remove(QLatin1Char('.'));
    const std::optional<Currency> v = Currency::parse(t);
    // Accepts a value without decimals that fits an int, checked before the cast: 1234.0 passes,
    // 12.5 and 3000000000 don't.
    if (!v || v->raw() % Currency::Scale != 0 || v->truncated() > INT32_MAX || v->truncated() < INT32_MIN)
        return std::nullopt;
    return int(v->truncated());
}

// A fare cell: a number as the file keeps it, or the exported text "#,##0.00"; empty is none.
std::optional<std::optional<Currency>> lerValor(const XlsxCell& c)
{
    // The two levels of optional tell three cases apart: an empty outer one is an unreadable cell,
    // a filled outer one with an empty inner one is a blank cell, and both filled is a fare.
    if (c.isEmpty())
        return std::optional<Currency>();
    QString t = c.value.trimmed();
    if (!c.number)
        t.remove(QLatin1Char('.'));
    const std::optional<Currency> v = Currency::parse(t);
    if (!v)
        return std::nullopt;
    return std::optional<Currency>(*v);
}

} // namespace

// Reads the fares of an exported sheet into the grid rows with the same three ids and returns how
// many sheet rows found their row, whether or not a value changed. The loaded copies stay as they
// are, so differing fares show as pending and wait for SalvarTarifasManuais.
int ImportarTarifaManual(const QString& Arquivo, TKyClientDataSet& Cds, const TProgressoPlanilha& Progresso)
{
    const std::vector<XlsxRow> linhas = XlsxReadSheet(Arquivo, SPlanilha);
    const int total = int(linhas.size());
    if (Progresso)
        Progresso(0, total);
    // Read and checked whole before the grid changes.
    struct TImportada {
        TChave Chave;
        std::array<std::optional<Currency>, 5> Valores;
    };
    std::vector<TImportada> importadas;
    // Stands for cells beyond the end of a short row. It is static because celula returns a
    // reference, which must outlive the call.
    static const XlsxCell vazia;
    // Starts at 1 to pass over the title row.
    for (std::size_t r = 1; r < linhas.size(); ++r) {
        const XlsxRow& l = linhas[r];
        const auto celula = [&l](int coluna) -> const XlsxCell& {
            return std::size_t(coluna) < l.size() ? l[std::size_t(coluna)] : vazia;
        };
        // A row whose cells are all empty is skipped; without this test a blank row would fail on
        // its first id and stop the import.
        bool vaziaLinha = true;
        for (const XlsxCell& c : l)
            if (!c.isEmpty())
                vaziaLinha = false;
        if (vaziaLinha)
            continue;
        std::array<int, 3> ids{};
        for (int i = 0; i < 3; ++i) {
            const std::optional<int> id = lerId(celula(i));
            // Throws before the grid is touched, so one bad cell leaves all rows as they were. Row
            // and column are counted from 1 in the message, as a spreadsheet shows them.
            if (!id)
                throw EConvertError(
                    QStringLiteral("Linha %1 da planilha: o valor \"%2\" da coluna %3 não é um número inteiro.")
                        .arg(r + 1)
                        .arg(celula(i).value)
                        .arg(i + 1));
            ids[std::size_t(i)] = *id;
        }
        // The sheet has itinerary, prefix and period in columns A to C, while TChave starts with
        // the period, hence the reversed order: 7, 3, 12 in the sheet becomes the key {12, 3, 7}.
        TImportada imp{{ids[2], ids[1], ids[0]}, {}};
        // Column 12 counted from 0 is M, the computed fare, and the manual ones follow up to Q;
        // the message adds 13 to name the same column counted from 1.
        for (int i = 0; i < 5; ++i) {
            const auto v = lerValor(celula(12 + i));
            if (!v)
                throw EConvertError(
                    QStringLiteral("Linha %1 da planilha: o valor \"%2\" da coluna %3 não é um valor válido.")
                        .arg(r + 1)
                        .arg(celula(12 + i).value)
                        .arg(13 + i));
            imp.Valores[std::size_t(i)] = *v;
        }
        importadas.push_back(imp);
    }

    DisabledControls quieto(Cds);
    Cds.CheckBrowseMode();
    // Maps each key to its record number, so a sheet row finds its grid row without a search
    // through the grid.
    QHash<TChave, int> registros;
    for (Cds.First(); !Cds.Eof(); Cds.Next())
        registros.insert(chaveDe(Cds), Cds.RecNo());
    // The order must match the sheet's columns M to Q, as value i of a row goes to field i of this
    // list.
    const char* const campos[] = {"TarifaCalculada", "TarifaIda", "TarifaVolta", "TarifaIdaRef", "TarifaVoltaRef"};
    int alteradas = 0;
    // Begins at 1 for the title row. Blank rows are in the total but not counted here, so the last
    // call after the loop brings the progress to the end.
    int feitas = 1;
    for (const TImportada& imp : importadas) {
        const auto r = registros.constFind(imp.Chave);
        // A sheet row whose key isn't in the grid is passed over without an error. If a key occurs
        // twice in the sheet, the later row overwrites the earlier and both are counted.
        if (r != registros.cend()) {
            Cds.setRecNo(r.value());
            Cds.Edit();
            for (int i = 0; i < 5; ++i) {
                Field& f = Cds.FieldByName(campos[i]);
                // A blank cell clears the fare instead of keeping the grid's value; if no fare
                // above 0 is left in the row, the next save deletes its stored row.
                if (imp.Valores[std::size_t(i)])
                    f.setAsCurrency(*imp.Valores[std::size_t(i)]);
                else
                    f.Clear();
            }
            Cds.Post();
            ++alteradas;
        }
        if (Progresso)
            Progresso(++feitas, total);
    }
    if (Progresso)
        Progresso(total, total);
    Cds.First();
    return alteradas;
}

// Values other than the first two share the return after the switch, which also covers a value
// outside the enumeration.
QString NomeFiltroTipoTarifa(TFiltroTipoTarifa Tipo)
{
    switch (Tipo) {
    case ttManual: return QStringLiteral("Manual");
    case ttCalculada: return QStringLiteral("Calculada");
    case ttAmbas: break;
    }
    return QStringLiteral("Ambas");
}

// Runs the itinerary query with the generation's columns, where a missing manual fare stays null,
// for one period and the wanted kind of fare.
std::unique_ptr<TKyZReadOnlyQuery> ConsultarTarifasGeracao(SqlConnection& Conexao, const TFiltroTarifaManual& Filtro,
                                                           int VigenciaTarifa_Id, TFiltroTipoTarifa Tipo)
{
    TFiltroTarifaManual f = Filtro;
    // The period comes by id below; a date left in the filter would add a second condition and
    // could empty the result. The caller's filter isn't changed, as this is a copy.
    f.DataVigencia.reset();
    SqlBinds binds;
    QString c = condicoes(f, binds);
    c += QStringLiteral(" AND VigenciaTarifa.Id = :VigenciaTarifa_Id");
    binds.push_back({"VigenciaTarifa_Id", VigenciaTarifa_Id});
    // The two conditions are complements: one manual fare, of either direction, is enough for the
    // manual kind, and the computed kind needs both to be null. Through the left join, an
    // itinerary without a manual row falls in the second.
    if (Tipo == ttManual)
        c += QStringLiteral(" AND (TarifaManual.ValorIda IS NOT NULL OR TarifaManual.ValorVolta IS NOT NULL)");
    else if (Tipo == ttCalculada)
        c += QStringLiteral(" AND TarifaManual.ValorIda IS NULL AND TarifaManual.ValorVolta IS NULL");
    return KyOpenQuery(Conexao, SItinerarios.arg(SColunasGeracao, SJuncaoGeracao, c), binds);
}

// Works out the present and the adjusted fares of one row without touching a dataset. The results
// keep four decimals; the rounding to cents is left to AplicarPreviaGeracao.
TReajusteTarifa ReajustarTarifa(std::optional<Currency> TarifaIda, std::optional<Currency> TarifaVolta,
                                Currency TarifaCalculada, Currency ICMSIda, Currency ICMSVolta, Currency IdaRef,
                                Currency VoltaRef, Currency Percentual, TSentidoReajuste Sentido,
                                bool AplicarReferenciais)
{
    TReajusteTarifa r;
    // A manual fare is taken as it is; without one the computed fare is grossed up first. Computed
    // 88.00 at 12 % gives 100.00, and an adjustment of 5 % makes it 105.00. A rate of 100 % has no
    // price and gives 0.
    r.Ida = TarifaIda ? *TarifaIda : AplicarICMS(TarifaCalculada, ICMSIda).value_or(Currency());
    r.Volta = TarifaVolta ? *TarifaVolta : AplicarICMS(TarifaCalculada, ICMSVolta).value_or(Currency());
    r.IdaRef = IdaRef;
    r.VoltaRef = VoltaRef;
    // Each direction is excluded by naming the other one, so a value of Sentido that is neither
    // srIda nor srVolta adjusts both.
    const bool ida = Sentido != srVolta;
    const bool volta = Sentido != srIda;
    r.IdaNova = ida ? reajustar(r.Ida, Percentual) : r.Ida;
    r.VoltaNova = volta ? reajustar(r.Volta, Percentual) : r.Volta;
    // A referential fare moves when its direction is chosen and the option is on; otherwise the
    // new value equals the old one and the preview shows no change for it.
    r.IdaRefNova = ida && AplicarReferenciais ? reajustar(IdaRef, Percentual) : IdaRef;
    r.VoltaRefNova = volta && AplicarReferenciais ? reajustar(VoltaRef, Percentual) : VoltaRef;
    return r;
}

// Creates the preview's fields. The three ids are hidden but needed, since AplicarPreviaGeracao
// finds the grid's rows by prefix and itinerary.
void PrepararCdsPreviaGeracao(TKyClientDataSet& Cds)
{
    Cds.Criar({
        {"ItinerarioLinha_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"PrefixoLinha_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"VigenciaTarifa_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"VigenciaTarifa_Data", ftDate, 0, nullptr, 0, coOculto},
        {"Linha_Codigo", ftString, 5, "Linha", 6},
        {"Linha_Descricao", ftString, 65, nullptr, 0, coOculto},
        {"PoderConcedente_Descricao", ftString, 30, nullptr, 0, coOculto},
        {"TipoVeiculo_Descricao", ftString, 15, "Veículo", 12},
        {"SeccInicial_Codigo", ftString, 4, "Origem"},
        {"SeccInicial_Nome", ftString, 30, "Seccionamento origem", 18},
        {"SeccFinal_Codigo", ftString, 4, "Destino"},
        {"SeccFinal_Nome", ftString, 30, "Seccionamento destino", 18},
        {"TarifaIda", ftCurrency, 0, "Tarifa ida", 10},
        {"TarifaVolta", ftCurrency, 0, "Tarifa volta", 10},
        {"TarifaIdaNova", ftCurrency, 0, "Reajuste ida", 8},
        {"TarifaVoltaNova", ftCurrency, 0, "Reajuste volta", 8},
        {"TarifaIdaReferencial", ftCurrency, 0, "Tarifa ida ref.", 8},
        {"TarifaVoltaReferencial", ftCurrency, 0, "Tarifa volta ref.", 8},
        {"TarifaIdaRefNova", ftCurrency, 0, "Reajuste ida ref.", 8},
        {"TarifaVoltaRefNova", ftCurrency, 0, "Reajuste volta ref.", 8},
    });
    // The fares start at index 12, TarifaIda, and run to the end. A field put before them, or one
    // that isn't a fare put after them, needs this start or the loop changed.
    for (int i = 12; i < Cds.FieldCount(); ++i)
        Cds.FieldAt(i).setDisplayFormat(QStringLiteral("#,##0.00"));
}

// Fills the preview with the present and adjusted fares of the rows the query finds. Neither the
// grid nor the database changes; AplicarPreviaGeracao takes the result over to the grid.
void CalcularPreviaGeracao(SqlConnection& Conexao, const TParamGeracao& Param, TKyClientDataSet& Previa)
{
    DisabledControls quieto(Previa);
    Previa.EmptyDataSet();
    auto q = ConsultarTarifasGeracao(Conexao, Param.Filtro, Param.VigenciaTarifa_Id, Param.Tipo);
    // The preview was emptied before this test, so when nothing is found it stays empty and no
    // earlier calculation can be applied by mistake.
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    // Keeps a null fare apart from 0, which valor would not: ReajustarTarifa uses the computed
    // fare for a null one but takes a manual 0 as it is.
    const auto opcional = [&q](const char* c) -> std::optional<Currency> {
        const Field& f = q->FieldByName(c);
        return f.IsNull() ? std::nullopt : std::optional<Currency>(f.AsCurrency());
    };
    for (q->First(); !q->Eof(); q->Next()) {
        const TReajusteTarifa r = ReajustarTarifa(
            opcional("TarifaIda"), opcional("TarifaVolta"), valor(q->FieldByName("TarifaCalculada")),
            valor(q->FieldByName("ICMSIda")), valor(q->FieldByName("ICMSVolta")),
            valor(q->FieldByName("ValorIdaReferencial")), valor(q->FieldByName("ValorVoltaReferencial")),
            Param.Percentual, Param.Sentido, Param.AplicarReferenciais);
        Previa.Append();
        for (const char* c : {"ItinerarioLinha_Id", "PrefixoLinha_Id", "VigenciaTarifa_Id", "VigenciaTarifa_Data",
                              "Linha_Codigo", "Linha_Descricao", "PoderConcedente_Descricao", "TipoVeiculo_Descricao",
                              "SeccInicial_Codigo", "SeccInicial_Nome", "SeccFinal_Codigo", "SeccFinal_Nome"})
            Previa.FieldByName(c).setValue(q->FieldByName(c).Value());
        // Changes the shown vehicle alone. PrefixoLinha_Id still names the source prefix, and the
        // destination reaches AplicarPreviaGeracao as its own argument.
        if (!Param.TipoVeiculoDestino_Descricao.isEmpty())
            Previa.FieldByName("TipoVeiculo_Descricao").setAsString(Param.TipoVeiculoDestino_Descricao);
        const std::pair<const char*, Currency> valores[] = {{"TarifaIda", r.Ida},
                                                            {"TarifaVolta", r.Volta},
                                                            {"TarifaIdaNova", r.IdaNova},
                                                            {"TarifaVoltaNova", r.VoltaNova},
                                                            {"TarifaIdaReferencial", r.IdaRef},
                                                            {"TarifaVoltaReferencial", r.VoltaRef},
                                                            {"TarifaIdaRefNova", r.IdaRefNova},
                                                            {"TarifaVoltaRefNova", r.VoltaRefNova}};
        for (const auto& [campo, v] : valores)
            Previa.FieldByName(campo).setAsCurrency(v);
        Previa.Post();
    }
    Previa.First();
}

namespace {

// The current and new fields of the preview, pair by pair.
constexpr std::pair<const char*, const char*> ParesPrevia[] = {{"TarifaIda", "TarifaIdaNova"},
                                                               {"TarifaVolta", "TarifaVoltaNova"},
                                                               {"TarifaIdaReferencial", "TarifaIdaRefNova"},
                                                               {"TarifaVoltaReferencial", "TarifaVoltaRefNova"}};

} // namespace

// Colours the two halves of a pair differently: the present fare turns blue when its adjustment
// differs, the new one green when higher and red when lower. Equal values and the other fields get
// an invalid QColor, meaning no colour of their own.
QColor CorPreviaGeracao(DataSet& Previa, int Linha, const QString& Campo)
{
    const auto em = [&Previa, Linha](const char* c) {
        return Previa.ViewValue(Linha, Previa.FieldByName(c)).toCurrency();
    };
    for (const auto& [atual, nova] : ParesPrevia) {
        if (Campo.compare(QLatin1String(atual), Qt::CaseInsensitive) == 0)
            return em(nova) != em(atual) ? QColor(Qt::blue) : QColor();
        if (Campo.compare(QLatin1String(nova), Qt::CaseInsensitive) == 0) {
            if (em(nova) > em(atual))
                return QColor(0, 128, 0);
            if (em(nova) < em(atual))
                return QColor(Qt::red);
            return QColor();
        }
    }
    return QColor();
}

// Copies the preview's new fares into the matching grid rows and returns how many preview rows
// were applied. Sentido and AplicarReferenciais should be those of the calculation, as they decide
// here again which fares are copied. The loaded copies aren't touched, so changed rows become
// pending for the save.
int AplicarPreviaGeracao(DataSet& Previa, TKyClientDataSet& Cds, TSentidoReajuste Sentido, bool AplicarReferenciais,
                         std::optional<int> PrefixoDestino_Id)
{
    Cds.CheckBrowseMode();
    DisabledControls quietoPrevia(Previa);
    DisabledControls quieto(Cds);
    // The grid's rows by prefix and itinerary (the grid holds one validity).
    QHash<TChave, int> registros;
    for (Cds.First(); !Cds.Eof(); Cds.Next())
        registros.insert(
            {0, Cds.FieldByName("PrefixoLinha_Id").AsInteger(), Cds.FieldByName("ItinerarioLinha_Id").AsInteger()},
            Cds.RecNo());
    const bool ida = Sentido != srVolta;
    const bool volta = Sentido != srIda;
    // One rule per fare: the preview field it comes from, the grid field it goes to and whether
    // the chosen direction and option include it.
    const struct {
        const char* Nova;
        const char* Campo;
        bool Aplica;
    } regras[] = {{"TarifaIdaNova", "TarifaIda", ida},
                  {"TarifaVoltaNova", "TarifaVolta", volta},
                  {"TarifaIdaRefNova", "TarifaIdaRef", ida && AplicarReferenciais},
                  {"TarifaVoltaRefNova", "TarifaVoltaRef", volta && AplicarReferenciais}};
    int alteradas = 0;
    for (Previa.First(); !Previa.Eof(); Previa.Next()) {
        // With a destination prefix, each preview row goes to that prefix's row of the same
        // itinerary. If itinerary 7 came with prefixes 3 and 4 and the destination is 9, both
        // reach the key {0, 9, 7} and the later one stays.
        const int prefixo = PrefixoDestino_Id ? *PrefixoDestino_Id : Previa.FieldByName("PrefixoLinha_Id").AsInteger();
        const auto r = registros.constFind({0, prefixo, Previa.FieldByName("ItinerarioLinha_Id").AsInteger()});
        // An itinerary or prefix the grid doesn't hold, perhaps filtered out when it was loaded,
        // is passed over and not counted.
        if (r == registros.cend())
            continue;
        Cds.setRecNo(r.value());
        bool mudou = false;
        for (const auto& regra : regras) {
            // This is where the four decimals become cents: 35.1632 goes to the grid as 35.16.
            const Currency nova = valor(Previa.FieldByName(regra.Nova)).rounded(2);
            // A new fare of 0 or less is left out and the grid keeps its own, so a row without a
            // price doesn't erase a fare already there.
            if (!regra.Aplica || nova <= Currency())
                continue;
            // The row goes into edit at its first applied fare, and the later ones find it in edit
            // already; a row with nothing to apply isn't opened at all.
            Cds.EnsureEditing();
            Cds.FieldByName(regra.Campo).setAsCurrency(nova);
            mudou = true;
        }
        // Posts once per row after its fares are set, before the next setRecNo moves away from it.
        if (mudou) {
            Cds.Post();
            ++alteradas;
        }
    }
    Previa.First();
    Cds.First();
    return alteradas;
}

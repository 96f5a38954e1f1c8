/*
 * Checks how typed records are filled from dataset rows and then read, written, copied and cleared
 * through field paths. PreencherRegistro either fills each field whose default column is in the
 * row, or only the fields given in a list, optionally from other columns. The suite creates one
 * small table once and the tests only read it, computing the columns they need in their SELECTs.
 * The first test runs over the records in the KY_REGISTROS list, and the later ones pin down
 * conversions, listed fills, list bounds and copies.
 */
#include "uRegistros.h"

#include "DataSet.h"
#include "Exception.h"
#include "Formats.h"
#include "KyTestDb.h"
#include "SqlQuery.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

// One row of typed values (Caso 1) and one of nulls only (Caso 2).
class RegistrosTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The table is dropped first so that one left by an earlier run
    // does not make CREATE TABLE fail. The values of row 1 are repeated in the expectations below,
    // so both have to change together.
    static void SetUpTestSuite()
    {
        KyTestDb::instance().exec({
            QStringLiteral("DROP TABLE IF EXISTS TesteRegistro"),
            QStringLiteral("CREATE TABLE TesteRegistro (Caso INT PRIMARY KEY, Inteiro INT NULL, Grande BIGINT NULL,"
                           " Pequeno TINYINT NULL, Texto VARCHAR(40) NULL, Dinheiro DECIMAL(18,4) NULL,"
                           " Numero DOUBLE NULL, Data DATE NULL, Hora TIME NULL, DataHora DATETIME NULL)"),
            QStringLiteral("INSERT INTO TesteRegistro VALUES (1, 42, 3000000000, 1, '0012', 12.3456, 2.5,"
                           " '2026-12-14', '10:30:00', '2026-12-14 10:30:00')"),
            QStringLiteral("INSERT INTO TesteRegistro (Caso) VALUES (2)"),
        });
    }

    void SetUp() override { m_conn = KyTestDb::instance().connect(); }

    // Returns the query already open on its first row, if it has one. It works on the fixture's
    // connection through a plain pointer, so it must not outlive the test that asked for it.
    std::unique_ptr<SqlReadOnlyQuery> abrir(const QString& sql)
    {
        auto q = std::make_unique<SqlReadOnlyQuery>();
        q->setConnection(m_conn.get());
        q->setSQL(sql);
        q->Open();
        return q;
    }

    std::unique_ptr<SqlConnection> m_conn;
};

// The Data and Hora of row 1. Their values add up to its DataHora, since a TDateTime counts days
// and keeps the time as the fraction of a day.
const TDateTime Dia = TDateTime::fromDate(2026, 12, 14);
const TDateTime DezEMeia = TDateTime::fromTime(10, 30, 0, 0);

// ---- Every record from one row ----

// What field number k of a record reads: its column computed from the typed row, and the value the
// record should then hold. Every field gets a value of its own, so a field filled from another
// field's column shows.
struct Coluna {
    // An SQL expression over the columns of TesteRegistro, without its alias. It stays empty for a
    // type that has no column of its own.
    QString sql;
    Variant esperado;
};

// Offsets the typed row by k, so that neighbouring fields of one type differ: for k = 3 an integer
// field reads Inteiro + 3 and must hold 45. A flag has only two values and alternates between
// them.
Coluna colunaDoCampo(TTipoCampoRegistro tipo, int k)
{
    using K = TTipoCampoRegistro;
    switch (tipo) {
    case K::Integer: return {QStringLiteral("Inteiro + %1").arg(k), Variant(42 + k)};
    // The remainder keeps the value between 1 and 100, within the 8 bits of a short integer; a
    // larger one would be read as 0.
    case K::ShortInt: return {QStringLiteral("Pequeno + %1").arg(k % 100), Variant(1 + k % 100)};
    case K::String: return {QStringLiteral("CONCAT(Texto, '-%1')").arg(k), Variant(QStringLiteral("0012-%1").arg(k))};
    // The raw value counts ten-thousandths, so 123456 is the 12.3456 stored in Dinheiro.
    case K::Currency: return {QStringLiteral("Dinheiro + %1").arg(k), Variant(Currency::fromRaw(123456) + Currency(k))};
    case K::Double: return {QStringLiteral("Numero + %1").arg(k), Variant(2.5 + k)};
    case K::DateTime:
        return {QStringLiteral("DATE_ADD(DataHora, INTERVAL %1 DAY)").arg(k),
                Variant(TDateTime(Dia.value() + k + DezEMeia.value()))};
    // Odd k gives 42, which reads as true, and even k gives 0. The blank in "% 2" matters: without
    // it QString::arg would see a second place marker instead of SQL's remainder operator.
    case K::Boolean: return {QStringLiteral("Inteiro * (%1 % 2)").arg(k), Variant(k % 2 == 1)};
    case K::Registro:
    case K::Lista: break;
    }
    return {};
}

// Follows a dotted path through the embedded records: in "Seccionamento.Codigo" the first part
// leads to the description of the embedded record and the second gives the type. The path has to
// name existing fields, which holds for those taken from the record's own Caminhos.
TTipoCampoRegistro tipoDoCaminho(const TDescricaoRegistro& d, const QString& caminho)
{
    const TDescricaoRegistro* atual = &d;
    const QStringList partes = caminho.split(QLatin1Char('.'));
    for (const QString& parte : partes) {
        // Cuts the index off, so "AdicionalListaId[3]" is looked up as AdicionalListaId. Without a
        // bracket indexOf gives -1, for which left returns the whole part.
        const TCampoRegistro* c = atual->Campo(QStringView(parte).left(parte.indexOf(QLatin1Char('['))));
        // A list ends the walk: the path names one of its elements, so the element type is the
        // answer.
        if (c->Tipo == TTipoCampoRegistro::Lista)
            return c->TipoElemento;
        if (c->Tipo != TTipoCampoRegistro::Registro)
            return c->Tipo;
        atual = c->Registro;
    }
    // Reached when the path stops at an embedded record. colunaDoCampo has no column for that
    // type, and the caller's assertion then reports the path.
    return TTipoCampoRegistro::Registro;
}

using Abrir = std::function<std::unique_ptr<SqlReadOnlyQuery>(const QString&)>;

// Builds one SELECT with a column for each field of R, fills a record from it and compares field
// by field. It returns void because the ASSERT macros need that; a failed one leaves only this
// function, so the remaining records are still tested. The opener is passed in because abrir is a
// protected member of the fixture.
template <typename R> void preencherDaLinha(const Abrir& abrir)
{
    const TDescricaoRegistro& d = DescricaoRegistro<R>();
    // Names the record in failure messages, as the same lines run for many record types.
    SCOPED_TRACE(d.Nome().toStdString());
    const QStringList caminhos = d.Caminhos();
    ASSERT_FALSE(caminhos.isEmpty());

    QStringList colunas;
    std::vector<Variant> esperados;
    std::set<QString> nomes;
    for (int k = 0; k < caminhos.size(); ++k) {
        const Coluna c = colunaDoCampo(tipoDoCaminho(d, caminhos[k]), k);
        ASSERT_FALSE(c.sql.isEmpty()) << caminhos[k].toStdString();
        // ColunaPadrao turns a path into a column name: Linha.Codigo reads Linha_Codigo and
        // AdicionalListaValor[10] reads AdicionalListaValor_10. The names are compared in lower
        // case because columns are found ignoring case, so two that differ only in case would feed
        // both fields from one column.
        const QString nome = ColunaPadrao(caminhos[k]);
        EXPECT_TRUE(nomes.insert(nome.toLower()).second) << "two fields read the column " << nome.toStdString();
        colunas << c.sql + QStringLiteral(" AS `") + nome + QLatin1Char('`');
        esperados.push_back(c.esperado);
    }

    auto linha = abrir(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "))
                       + QStringLiteral(" FROM TesteRegistro WHERE Caso = 1"));
    R registro;
    PreencherRegistro(registro, *linha);
    for (int k = 0; k < caminhos.size(); ++k)
        EXPECT_EQ(ValorCampo(registro, caminhos[k]), esperados[std::size_t(k)]) << caminhos[k].toStdString();

    // A copy is a value of its own; clearing goes back to the defaults.
    R copia = registro;
    EXPECT_TRUE(copia == registro);
    LimparRegistro(registro);
    EXPECT_TRUE(registro == R{});
    // The copy must keep its values after the original has been cleared.
    EXPECT_FALSE(copia == registro);

    // The row of nulls writes the defaults over every field.
    auto nulos = abrir(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "))
                       + QStringLiteral(" FROM TesteRegistro WHERE Caso = 2"));
    // copia still holds the values of row 1, so each field has to be overwritten. The same
    // expressions yield NULL on row 2, because an operand of each is NULL there.
    PreencherRegistro(copia, *nulos);
    EXPECT_TRUE(copia == R{});
}

TEST_F(RegistrosTest, EveryRecordIsFilledFieldByFieldFromTheColumnsOfItsNames)
{
    const Abrir abrirSql = [this](const QString& sql) { return abrir(sql); };
// KY_REGISTROS applies the macro to each record in its list, so a record added to the list is
// tested without a change here.
#define KY_TESTAR_REGISTRO(Registro) preencherDaLinha<Registro>(abrirSql);
    KY_REGISTROS(KY_TESTAR_REGISTRO)
#undef KY_TESTAR_REGISTRO

    // The fields reach the members of the names as spelt, embedded records and lists included.
    auto linha = abrir(QStringLiteral("SELECT 7 AS Id, 'Ida' AS Setindo, 'X' AS CEEMDsecricao, 'C' AS cidade_ID,"
                                      " '0101' AS Linha_Codigo, 'Sul' AS Endereco_uf, 3.25 AS AdicionalListaValor_10"));
    TConsultaDeHorario consulta;
    // The same row fills several record types. Columns that a record has no field for are ignored,
    // and fields without a column raise no error in this unlisted form.
    PreencherRegistro(consulta, *linha);
    EXPECT_EQ(consulta.Setindo, QStringLiteral("Ida"));
    TSeccionamento seccionamento;
    PreencherRegistro(seccionamento, *linha);
    EXPECT_EQ(seccionamento.Id, 7);
    EXPECT_EQ(seccionamento.CEEMDsecricao, QStringLiteral("X"));
    TCliente cliente;
    PreencherRegistro(cliente, *linha);
    // The column is spelt cidade_ID, the field Cidade_id: the match ignores case.
    EXPECT_EQ(cliente.Cidade_id, QStringLiteral("C"));
    THorario horario;
    PreencherRegistro(horario, *linha);
    EXPECT_EQ(horario.Linha.Codigo, QStringLiteral("0101"));
    EXPECT_EQ(horario.Linha.Id, 0) << "Linha_Id is no column of the row";
    EXPECT_EQ(horario.Id, 7);
    TNFSeEmpresa nfse;
    PreencherRegistro(nfse, *linha);
    EXPECT_EQ(nfse.Endereco.uf, QStringLiteral("Sul"));
    TTarifaDesconto tarifa;
    PreencherRegistro(tarifa, *linha);
    EXPECT_EQ(tarifa.AdicionalListaValor[10], 3.25);
    // Only element 10 has a column in the row; its neighbour keeps the default.
    EXPECT_EQ(tarifa.AdicionalListaValor[9], 0.0);
}

// ---- How a column's value converts ----

struct Caso {
    const char* descricao;
    const char* coluna; // over TesteRegistro
    // The Caso key of the row to read: 1 for the typed row, 2 for the row of nulls.
    int linha;
    std::function<Variant(const DataSet&)> preencher;
    Variant esperado;
};

// Fills only that field of a fresh record, from the column "Valor".
template <typename R> std::function<Variant(const DataSet&)> campo(const char* nome)
{
    // The lambda keeps only the pointer, so nome must live as long as the function does; the calls
    // below pass literals. Each call starts from a fresh record, so nothing carries over between
    // cases.
    return [nome](const DataSet& ds) {
        R r;
        PreencherRegistro(r, ds, {{QString::fromUtf8(nome), QStringLiteral("Valor")}});
        return ValorCampo(r, QString::fromUtf8(nome));
    };
}

TEST_F(RegistrosTest, AColumnConvertsToTheFieldAsAChosenRowIsCopied)
{
    // One field for each kind of target. Only the field's type matters to the cases, not which
    // record it comes from.
    const auto inteiro = campo<THorario>("Id");
    const auto curto = campo<THorario>("Intermediario");
    const auto texto = campo<THorario>("Sentido");
    const auto data = campo<THorario>("DataSaida");
    const auto dinheiro = campo<TEmpresa>("PercentualIntermediacao");
    const auto numero = campo<TRequisicao>("Valor");
    const auto flag = campo<TImpresso>("Cancelado");
    // A null or a value that does not fit gives the default of the field's type and raises
    // nothing. 3000000000 exceeds 32 bits and 420 exceeds 8 bits, so both become 0 instead of
    // being cut. The fraction 2.5 becomes 0 and is not rounded, while 12.3456 - 0.3456 is whole
    // and gives 12. Texts are read with a decimal comma and the day first.
    const Caso casos[] = {
        {"integer", "Inteiro", 1, inteiro, Variant(42)},
        {"null integer", "Inteiro", 2, inteiro, Variant(0)},
        {"integer from its text", "'12'", 1, inteiro, Variant(12)},
        {"integer from an empty text", "''", 1, inteiro, Variant(0)},
        {"integer from a text that is no number", "'abc'", 1, inteiro, Variant(0)},
        {"integer beyond 32 bits", "Grande", 1, inteiro, Variant(0)},
        {"integer from a fraction", "Numero", 1, inteiro, Variant(0)},
        {"integer from a whole decimal", "Dinheiro - 0.3456", 1, inteiro, Variant(12)},
        {"integer from a date", "Data", 1, inteiro, Variant(0)},
        {"short integer", "Pequeno", 1, curto, Variant(1)},
        {"short integer beyond 8 bits", "Inteiro * 10", 1, curto, Variant(0)},
        {"text keeps leading zeros", "Texto", 1, texto, Variant(QStringLiteral("0012"))},
        {"null text", "Texto", 2, texto, Variant(QString())},
        {"text of an integer", "Inteiro", 1, texto, Variant(QStringLiteral("42"))},
        {"text of a date", "Data", 1, texto, Variant(QStringLiteral("14/12/2026"))},
        {"date", "Data", 1, data, Variant(Dia)},
        {"time", "Hora", 1, data, Variant(DezEMeia)},
        {"date and time", "DataHora", 1, data, Variant(TDateTime(Dia.value() + DezEMeia.value()))},
        {"date from its text", "'14/12/2026'", 1, data, Variant(Dia)},
        {"date from a text that is no date", "'amanhã'", 1, data, Variant(TDateTime())},
        {"null date", "Data", 2, data, Variant(TDateTime())},
        {"money kept exactly", "Dinheiro", 1, dinheiro, Variant(Currency::fromRaw(123456))},
        {"money from an integer", "Inteiro", 1, dinheiro, Variant(Currency(42))},
        {"money from its text", "'1234,56'", 1, dinheiro, Variant(Currency::fromRaw(12345600))},
        {"money from a text that is no number", "'R$'", 1, dinheiro, Variant(Currency())},
        {"null money", "Dinheiro", 2, dinheiro, Variant(Currency())},
        {"number", "Numero", 1, numero, Variant(2.5)},
        {"number from a decimal", "Dinheiro", 1, numero, Variant(12.3456)},
        {"null number", "Numero", 2, numero, Variant(0.0)},
        {"flag from 1", "Pequeno", 1, flag, Variant(true)},
        {"flag from 0", "Pequeno - 1", 1, flag, Variant(false)},
        {"flag from S", "'S'", 1, flag, Variant(true)},
        {"flag from N", "'N'", 1, flag, Variant(false)},
        {"null flag", "Pequeno", 2, flag, Variant(false)},
    };
    for (const Caso& c : casos) {
        // The two arg calls run one after the other, so a coluna must not contain a place marker
        // such as %2 itself.
        auto q = abrir(QStringLiteral("SELECT %1 AS Valor FROM TesteRegistro WHERE Caso = %2")
                           .arg(QString::fromUtf8(c.coluna))
                           .arg(c.linha));
        EXPECT_EQ(c.preencher(*q), c.esperado) << c.descricao;
    }
}

// ---- What a search writes ----

TEST_F(RegistrosTest, AListedFillWritesOnlyItsFieldsEachFromItsColumn)
{
    auto linha =
        abrir(QStringLiteral("SELECT 5 AS ID, 'AG1' AS codigo, 'Agência' AS Nome, 'Curitiba' AS Localidade_Nome,"
                             " 'PR' AS UF, 'Brasil' AS Pais, 9 AS CEEMResponsavel, 'Cidade' AS Cidade,"
                             " '3 - Sul' AS CEEM_Descricao"));
    TSeccionamento s;
    // The row does have a Cidade column, so this value survives only because the list below does
    // not name the field.
    s.Cidade = QStringLiteral("do chamador");
    s.CEEMDsecricao = QStringLiteral("antes");
    // A bare name reads the field's default column; a pair gives the field first and then the
    // column to read instead.
    PreencherRegistro(s, *linha,
                      {"Id",
                       "Codigo",
                       "Nome",
                       "Localidade_Nome",
                       "UF",
                       "Pais",
                       "CEEMResponsavel",
                       {"CEEMDsecricao", "CEEM_Descricao"}});
    EXPECT_EQ(s.Id, 5);
    EXPECT_EQ(s.Codigo, QStringLiteral("AG1")) << "columns are found ignoring case";
    EXPECT_EQ(s.Nome, QStringLiteral("Agência"));
    EXPECT_EQ(s.Localidade_Nome, QStringLiteral("Curitiba"));
    EXPECT_EQ(s.UF, QStringLiteral("PR"));
    EXPECT_EQ(s.Pais, QStringLiteral("Brasil"));
    EXPECT_EQ(s.CEEMResponsavel, 9);
    EXPECT_EQ(s.CEEMDsecricao, QStringLiteral("3 - Sul"));
    EXPECT_EQ(s.Cidade, QStringLiteral("do chamador")) << "a field not listed keeps the caller's value";

    // An embedded record's fields, each from a column the search names.
    auto item = abrir(QStringLiteral("SELECT 4 AS Id, 8 AS Secc_Id, '008' AS Secc_Codigo, 'Lapa' AS Secc_Nome"));
    TViagemItem v;
    // By default Seccionamento.Id would read Seccionamento_Id, which this row lacks, so the pairs
    // are needed here.
    PreencherRegistro(v, *item,
                      {"Id",
                       {"Seccionamento.Id", "Secc_Id"},
                       {"Seccionamento.Codigo", "Secc_Codigo"},
                       {"Seccionamento.Nome", "Secc_Nome"}});
    EXPECT_EQ(v.Id, 4);
    EXPECT_EQ(v.Seccionamento.Id, 8);
    EXPECT_EQ(v.Seccionamento.Codigo, QStringLiteral("008"));
    EXPECT_EQ(v.Seccionamento.Nome, QStringLiteral("Lapa"));

    // A wrong field name or a missing column raises before anything is written.
    const TSeccionamento antes = s;
    // The first entry is valid on purpose: if writing began before the whole list was checked,
    // Nome would change to Curitiba. The second fails because the field is spelt CEEMDsecricao.
    EXPECT_THROW(PreencherRegistro(s, *linha, {{"Nome", "Localidade_Nome"}, "CEEMDescricao"}), Exception);
    // Cidade is a field but the row has no Municipio column. A listed fill raises for that,
    // whereas a fill without a list skips such a field.
    EXPECT_THROW(PreencherRegistro(s, *linha, {{"Nome", "Localidade_Nome"}, {"Cidade", "Municipio"}}), EDatabaseError);
    EXPECT_THROW(PreencherRegistro(v, *item, {"Id", "Seccionamento"}), Exception) << "a whole record is no field";
    EXPECT_TRUE(s == antes);

    // No current row: nothing to copy.
    auto vazio = abrir(QStringLiteral("SELECT Caso AS Id FROM TesteRegistro WHERE Caso = 0"));
    // An empty result raises in both forms, so a search without a hit cannot be taken for a row of
    // nulls, which would write defaults.
    EXPECT_THROW(PreencherRegistro(s, *vazio), EDatabaseError);
    EXPECT_THROW(PreencherRegistro(s, *vazio, {"Id"}), EDatabaseError);
    EXPECT_TRUE(s == antes);
}

// ---- The fare result's add-ons ----

TEST_F(RegistrosTest, AFareResultCarriesElevenAddOnsAndNoWriteGoesPastThem)
{
    QStringList colunas;
    // Each arg call replaces the lowest marker left, in all its places, so the order of the three
    // matters. For i = 3 the text is "103 AS AdicionalListaId_3, 3.5 AS AdicionalListaValor_3".
    for (int i = 0; i < 11; ++i)
        colunas << QStringLiteral("%1 AS AdicionalListaId_%2, %3 AS AdicionalListaValor_%2")
                       .arg(100 + i)
                       .arg(i)
                       .arg(i + 0.5);
    auto linha = abrir(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "))
                       + QStringLiteral(", 9 AS AdicionalListaId_11"));
    TTarifaDesconto t;
    // The row also has a column AdicionalListaId_11. No element corresponds to it, so the fill
    // passes over it without an error.
    PreencherRegistro(t, *linha);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(t.AdicionalListaId[std::size_t(i)], 100 + i);
        EXPECT_EQ(t.AdicionalListaValor[std::size_t(i)], i + 0.5);
    }

    // Index 0 holds the first add-on of the engine's list; a twelfth has no place.
    TTarifaDesconto escrita;
    AtribuirCampo(escrita, QStringLiteral("AdicionalListaId[0]"), Variant(31));
    // Raw 15000 is 1.5 in money, which the element then holds as a plain number. Index 10 is the
    // last valid one.
    AtribuirCampo(escrita, QStringLiteral("AdicionalListaValor[10]"), Variant(Currency::fromRaw(15000)));
    EXPECT_EQ(escrita.AdicionalListaId[0], 31);
    EXPECT_EQ(escrita.AdicionalListaValor[10], 1.5);
    const TTarifaDesconto antes = escrita;
    // The bounds are checked on both sides, and a list without an index is refused as well, since
    // it names no single value. Reading through ValorCampo follows the same limits.
    EXPECT_THROW(AtribuirCampo(escrita, QStringLiteral("AdicionalListaId[11]"), Variant(1)), Exception);
    EXPECT_THROW(AtribuirCampo(escrita, QStringLiteral("AdicionalListaId[-1]"), Variant(1)), Exception);
    EXPECT_THROW(AtribuirCampo(escrita, QStringLiteral("AdicionalListaId"), Variant(1)), Exception);
    EXPECT_THROW(ValorCampo(escrita, QStringLiteral("AdicionalListaValor[11]")), Exception);
    EXPECT_TRUE(escrita == antes);
    // The row does have the column AdicionalListaId_11, so the refusal comes from the index in the
    // field path and not from a missing column.
    EXPECT_THROW(PreencherRegistro(escrita, *linha, {"AdicionalListaId[11]"}), Exception);
    EXPECT_TRUE(escrita == antes);
}

// ---- Copies ----

TEST_F(RegistrosTest, ACopyCopiesItsEmbeddedRecordsByValue)
{
    // The originals are checked after the copy has been changed, so an embedded record shared
    // between the two would show up as a changed original.
    THorario h;
    h.Linha.Codigo = QStringLiteral("0101");
    h.SeccRef.Nome = QStringLiteral("Curitiba");
    h.TipoVeiculo.Descricao = QStringLiteral("Leito");
    THorario copia = h;
    copia.Linha.Codigo = QStringLiteral("0202");
    copia.SeccRef.Nome = QStringLiteral("Lapa");
    copia.TipoVeiculo.Descricao = QStringLiteral("Executivo");
    EXPECT_EQ(h.Linha.Codigo, QStringLiteral("0101"));
    EXPECT_EQ(h.SeccRef.Nome, QStringLiteral("Curitiba"));
    EXPECT_EQ(h.TipoVeiculo.Descricao, QStringLiteral("Leito"));

    TComplementoRota r;
    r.Seccionamento.Codigo = QStringLiteral("001");
    TComplementoRota outra = r;
    // Writes through a field path this time, which has to reach the copy's own embedded record and
    // leave that of r alone.
    AtribuirCampo(outra, QStringLiteral("Seccionamento.Codigo"), Variant(QStringLiteral("002")));
    EXPECT_EQ(r.Seccionamento.Codigo, QStringLiteral("001"));
    EXPECT_EQ(outra.Seccionamento.Codigo, QStringLiteral("002"));
}

} // namespace

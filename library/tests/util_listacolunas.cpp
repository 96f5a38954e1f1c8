/*
 * Checks a column table that ties dataset fields to the members of a row struct. From the one
 * table, Criar makes the fields, Carregar makes and fills a list, and Preencher refills a list
 * that already exists. colunas() and linhas() supply the table and two sample rows to the tests,
 * which compare the resulting fields, values, cursor and record counts.
 */
#include "Exception.h"
#include "KyListaColunas.h"

#include <gtest/gtest.h>

#include <memory>

// Named, for the test files are compiled together.
namespace listacolunas {

// The rows are written as brace lists, so the order of these members is the order of the values in
// linhas(); a member added in the middle would shift them. The defaults let a row name only its
// first values, as in {3, "Aldo"}. Pai is optional so that a row can hold no value, which becomes
// Null.
struct TLinha {
    int Id = 0;
    QString Nome;
    Currency Valor = {};
    TDateTime Data = {};
    double Peso = 0;
    long long Numero = 0;
    bool Ativo = false;
    std::optional<int> Pai = {};
    QString Sigla() const { return Nome.left(2).toUpper(); }
};

// The table is built once, on first use, and then shared by the tests, so it is handed out as
// const.
const TKyColunasLista<TLinha>& colunas()
{
    // A column takes its value from a data member, a method such as Sigla, a function of the row,
    // or a function of the row and its place. Obs names no source and stays Null.
    static const TKyColunasLista<TLinha> c{
        {"Id", ftInteger, 0, nullptr, 0, &TLinha::Id, coOculto},
        {"Nome", ftString, 5, "Nome", 20, &TLinha::Nome, coSomenteLeitura},
        {"Valor", ftCurrency, 0, "Valor", 12, &TLinha::Valor, coCentro, "#,##0.00"},
        {"Data", ftDate, 0, "Data", 10, &TLinha::Data},
        {"Peso", ftFloat, 0, "Peso", 8, &TLinha::Peso, coDireita},
        {"Numero", ftLargeint, 0, "Número", 15, &TLinha::Numero},
        {"Ativo", ftBoolean, 0, "Ativo", 5, &TLinha::Ativo},
        {"Pai", ftInteger, 0, "Pai", 5, &TLinha::Pai},
        {"Situacao", ftString, 1, "Sit.", 4, [](const TLinha& l) { return l.Valor < Currency() ? "D" : "C"; }},
        {"Obs", ftString, 30, "Observação", 30},
        {"Sigla", ftString, 2, "Sigla", 2, &TLinha::Sigla},
        {"Ordem", ftInteger, 0, nullptr, 0, [](const TLinha&, int Ordem) { return Ordem; }, coOculto},
    };
    return c;
}

// The first row is full: a negative amount of -10.50, a leap day and a number too large for 32
// bits. The second holds zeros, an empty date and no Pai, to separate a zero from a Null.
std::vector<TLinha> linhas()
{
    return {
        {1, QStringLiteral("Ana Maria"), Currency::fromRaw(-105000), TDateTime::fromDate(2024, 2, 29), 1.5,
         5000000000LL, true, 7},
        {2, QStringLiteral("Bia"), Currency(200), TDateTime(), 0, 0, false, std::nullopt},
    };
}

} // namespace listacolunas

using namespace listacolunas;

TEST(KyColunasLista, MakesTheFieldsWithTypesSizesCaptionsAndOptions)
{
    TKyClientDataSet ds;
    colunas().Criar(ds);
    ASSERT_TRUE(ds.Active());
    // Stops here if fields are missing, since the loop below reaches them by position.
    ASSERT_EQ(ds.FieldCount(), 12);
    EXPECT_EQ(ds.RecordCount(), 0);
    struct Esperado {
        const char* nome;
        TFieldType tipo;
        int tamanho;
        const char* rotulo;
        bool visivel, somenteLeitura;
    };
    // Id has no caption in the table, so its name is expected as the label. Sigla and Ordem are
    // covered only by the count of 12 above.
    const Esperado esperados[] = {
        {"Id", ftInteger, 0, "Id", false, false},       {"Nome", ftString, 5, "Nome", true, true},
        {"Valor", ftCurrency, 0, "Valor", true, false}, {"Data", ftDate, 0, "Data", true, false},
        {"Peso", ftFloat, 0, "Peso", true, false},      {"Numero", ftLargeint, 0, "Número", true, false},
        {"Ativo", ftBoolean, 0, "Ativo", true, false},  {"Pai", ftInteger, 0, "Pai", true, false},
        {"Situacao", ftString, 1, "Sit.", true, false}, {"Obs", ftString, 30, "Observação", true, false},
    };
    for (int i = 0; i < 10; ++i) {
        const Esperado& e = esperados[i];
        const Field& f = ds.FieldAt(i); // in the table's order
        SCOPED_TRACE(e.nome);
        EXPECT_EQ(f.FieldName(), QString::fromLatin1(e.nome));
        EXPECT_EQ(f.DataType(), e.tipo);
        EXPECT_EQ(f.Size(), e.tamanho);
        EXPECT_EQ(f.DisplayName(), QString::fromUtf8(e.rotulo));
        EXPECT_EQ(f.Visible(), e.visivel);
        EXPECT_EQ(f.ReadOnly(), e.somenteLeitura);
    }
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).DisplayWidth(), 20);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Valor")).DisplayFormat(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Valor")).Alignment(), TAlignment::Center);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Peso")).Alignment(), TAlignment::Right);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).Alignment(), TAlignment::Left);
}

TEST(KyColunasLista, FillsEveryRowWithItsValuesNullsAndCutTexts)
{
    TKyClientDataSet ds;
    colunas().Carregar(ds, linhas());
    ASSERT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.RecNo(), 1); // on the first row, in the rows' order
    // Reads from the record under the cursor, so the same calls serve the second row after Next.
    auto campo = [&](const char* nome) -> Field& { return ds.FieldByName(QLatin1String(nome)); };
    EXPECT_EQ(campo("Id").AsInteger(), 1);
    // The column is read-only, which must not keep the load from filling it.
    EXPECT_EQ(campo("Nome").AsString(), QStringLiteral("Ana M")); // cut to the size, as a post cuts it
    EXPECT_EQ(campo("Valor").AsCurrency(), Currency::fromRaw(-105000));
    EXPECT_EQ(campo("Data").AsDateTime(), TDateTime::fromDate(2024, 2, 29));
    EXPECT_DOUBLE_EQ(campo("Peso").AsFloat(), 1.5);
    EXPECT_EQ(campo("Numero").AsInt64(), 5000000000LL);
    EXPECT_TRUE(campo("Ativo").AsBoolean());
    EXPECT_EQ(campo("Pai").AsInteger(), 7);
    // -10.50 is below zero and gives "D"; the 200 of the second row gives "C".
    EXPECT_EQ(campo("Situacao").AsString(), QStringLiteral("D"));
    EXPECT_TRUE(campo("Obs").IsNull()); // a column without a value
    EXPECT_EQ(campo("Sigla").AsString(), QStringLiteral("AN"));
    EXPECT_EQ(campo("Ordem").AsInteger(), 0);
    ds.Next();
    EXPECT_EQ(campo("Id").AsInteger(), 2);
    EXPECT_EQ(campo("Nome").AsString(), QStringLiteral("Bia"));
    EXPECT_TRUE(campo("Pai").IsNull());   // an empty optional
    EXPECT_FALSE(campo("Peso").IsNull()); // a zero is a value
    EXPECT_EQ(campo("Situacao").AsString(), QStringLiteral("C"));
    EXPECT_EQ(campo("Ordem").AsInteger(), 1); // the row's place
}

TEST(KyColunasLista, RefillsInPlaceFromValuesOrPointersAndFromNoRows)
{
    // The list holds a field of its own besides the table's; an index orders the rows.
    std::vector<TKyCampoMemoria> campos = colunas().Campos();
    // Marca goes in front, which moves the table's fields one position along, so values must reach
    // their fields by name and not by position.
    campos.insert(campos.begin(), {"Marca", ftString, 1});
    TKyClientDataSet ds;
    ds.Criar(campos);
    ds.setIndexFieldNames(QStringLiteral("Nome"));
    const std::vector<TLinha> fonte = linhas();
    // The rows are held by pointer here, and plain pointers into fonte follow below; Preencher
    // takes both as well as values.
    std::vector<std::unique_ptr<TLinha>> donos;
    donos.push_back(std::make_unique<TLinha>(fonte[0]));
    donos.push_back(std::make_unique<TLinha>(fonte[1]));
    donos.push_back(std::make_unique<TLinha>(TLinha{3, QStringLiteral("Aldo")}));
    colunas().Preencher(ds, donos);
    ASSERT_EQ(ds.RecordCount(), 3);
    // Aldo was given last but comes first in the order of Nome, and the cursor stands on it after
    // the fill.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Aldo"));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Marca")).IsNull());
    const std::vector<const TLinha*> ponteiros{&fonte[1]};
    colunas().Preencher(ds, ponteiros); // the former records replaced, not added to
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 2);
    // No rows empty the list but leave it open.
    colunas().Preencher(ds, std::vector<TLinha>{});
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_TRUE(ds.Eof());
}

TEST(KyColunasLista, AListWithoutATableFieldRefusesAndKeepsItsRows)
{
    TKyClientDataSet ds;
    ds.Criar({{"Id", ftInteger}, {"Nome", ftString, 5}});
    ds.AppendRecords({{Variant(9), Variant(QStringLiteral("x"))}});
    // The list has only two of the table's fields. The refusal has to come before the old records
    // are removed, or the row with Id 9 would be gone.
    EXPECT_THROW(colunas().Preencher(ds, linhas()), EDatabaseError);
    EXPECT_EQ(ds.RecordCount(), 1);
}

// The printed form of a manual voucher on the private server: the form check the page, the
// confirmation and the counter-entry share, the page's fields with the form's individual item
// after each change, and the full check before the page is posted.

#include "alpdialogos_apoio.h"

namespace alpDialogos {
namespace {

using kyforms::Erro;

// Company 00001 has the voucher form ALP/A (numbers 1 to 100, stock controlled) held at agency
// 0002 from 10 to 16 in the states the cases need (16 at 0003), the ticket form M1/A, the
// computerised voucher form INF/A and the voucher form ALP/S without stock control.
class ImpressoAlpTest : public AlpDialogosTest {
protected:
    // Individual items of product 1 have the id 500 plus their number (10 is 510, 17 is 517), so
    // an id read back from the page tells which form was found. Product 4 has neither stock
    // control nor an individual item, and product 3 has its type in capitals while 1 and 4 have
    // 'Alp'.
    void SetUp() override
    {
        // Must come first: the rows below refer to company 10 and sections 2 and 3, which this
        // method does not insert.
        AlpDialogosTest::SetUp();
        // Models and series come before the products' forms, and products before their individual
        // items, so each id exists by the time another row refers to it.
        exec({
            QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'ALP'), (2, 'M1'), (3, 'INF')"),
            QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, 'A'), (2, 'S')"),
            QStringLiteral(
                "INSERT INTO Produto (Id, Codigo, Descricao, Tipo, ControlaEstoque, Pessoa_Id_Empresa) VALUES"
                " (1, 'P1', 'ALP manual', 'Impresso', 1, 10), (2, 'P2', 'Passagem', 'Impresso', 1, 10),"
                " (3, 'P3', 'ALP informatizada', 'Impresso', 1, 10), (4, 'P4', 'ALP avulsa', 'Impresso', 0, 10)"),
            QStringLiteral(
                "INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, NumeroInicial,"
                " NumeroFinal, Tipo, SubTipo, Informatizado) VALUES (1, 1, 1, 1, 100, 'Alp', 'Normal', 0),"
                " (2, 2, 1, 1, 100, 'Passagem', 'Normal', 0), (3, 3, 1, 1, 100, 'ALP', 'Normal', 1),"
                " (4, 1, 2, 1, 100, 'Alp', 'Normal', 0)"),
            QStringLiteral(
                "INSERT INTO ProdutoIndividual (Id, Produto_Id, Numero, Seccionamento_Id, Utilizado, Cancelado,"
                " Destruido, EmTransito, Extraviado) VALUES"
                " (510, 1, 10, 2, 0, 0, 0, 0, 0), (511, 1, 11, 2, 1, 0, 0, 0, 0), (512, 1, 12, 2, 0, 1, 0, 0, 0),"
                " (513, 1, 13, 2, 0, 0, 1, 0, 0), (514, 1, 14, 2, 0, 0, 0, 0, 1), (515, 1, 15, 2, 0, 0, 0, 1, 0),"
                " (516, 1, 16, 3, 0, 0, 0, 0, 0), (517, 1, 17, 2, 0, 0, 0, 0, 0), (520, 2, 10, 2, 0, 0, 0, 0, 0),"
                " (530, 3, 10, 2, 0, 0, 0, 0, 0)"),
        });
    }

    // Reads form data by key for company 00001. A failed lookup is reported but does not end the
    // test, since a fatal assertion cannot be used in a function that returns a value. Number 20
    // has no individual item and must still be found here; refusing it is left to
    // VerificarImpressoAlp.
    static TImpresso impresso(const char* modelo, const char* serie, int numero)
    {
        TImpresso i;
        EXPECT_TRUE(DM->ExisteImpresso(QStringLiteral("00001"), QLatin1String(modelo), QLatin1String(serie), numero, i))
            << modelo << "/" << serie;
        return i;
    }

    // The key as the refusals append it, after a carriage return. The series is fixed at A, so a
    // case of another series has to write its text out in full.
    static QString chave(const char* modelo, int numero)
    {
        return QStringLiteral("\rEmpresa: 00001, Modelo: %1, Série: A, Número: %2.")
            .arg(QLatin1String(modelo))
            .arg(numero);
    }
};

// The check takes the form and an agency code and throws on refusal. The whole message is
// compared, because some refusals carry the key, the one for a used form does not, and the one for
// another agency names that agency instead.
TEST_F(ImpressoAlpTest, VerificarImpressoAlpEmOrdem)
{
    struct Caso {
        const char* nome;
        const char* modelo;
        const char* serie;
        int numero;
        QString erro; // empty: accepted
    };
    // INF/A is accepted here although it is computerised; it is VerificarManual that refuses it.
    // ALP/S 10 passes without an individual item, while ALP/A 20, under stock control, is refused
    // for the lack of one.
    const Caso casos[] = {
        {"disponível na agência", "ALP", "A", 10, {}},
        {"o tipo sem distinção de caixa", "INF", "A", 10, {}},
        {"fora do controle de estoque", "ALP", "S", 10, {}},
        {"impresso de passagem", "M1", "A", 10,
         QStringLiteral("Operação não permitida porque o impresso não é passagem.") + chave("M1", 10)},
        {"já utilizado", "ALP", "A", 11, QStringLiteral("Impresso já utilizado.")},
        {"sem estoque", "ALP", "A", 20, QStringLiteral("Impresso não cadastrado ou indisponível.") + chave("ALP", 20)},
        {"cancelado", "ALP", "A", 12,
         QStringLiteral("Operação não permitida porque o impresso está cancelado.") + chave("ALP", 12)},
        {"destruído", "ALP", "A", 13,
         QStringLiteral("Impresso não disponível. Contate a conferência.") + chave("ALP", 13)},
        {"extraviado", "ALP", "A", 14,
         QStringLiteral("Impresso não disponível. Contate a conferência.") + chave("ALP", 14)},
        {"em trânsito", "ALP", "A", 15,
         QStringLiteral("Operação não permitida porque o impresso está em trânsito.") + chave("ALP", 15)},
        {"de outra agência", "ALP", "A", 16,
         QStringLiteral("O impresso número 16 está disponível para o seccionamento 0003.")},
    };
    for (const Caso& c : casos) {
        // Looked up outside Erro, so an exception from the lookup cannot pass for a refusal by the
        // check under test.
        const TImpresso i = impresso(c.modelo, c.serie, c.numero);
        // No error becomes an empty string, which lets one column hold both the accepted and the
        // refused cases.
        EXPECT_EQ(Erro([&] { VerificarImpressoAlp(i, QStringLiteral("0002")); }).value_or(QString()), c.erro) << c.nome;
    }
    // The agency the caller gives decides, not the session's.
    EXPECT_EQ(Erro([&] { VerificarImpressoAlp(impresso("ALP", "A", 16), QStringLiteral("0003")); }), std::nullopt);
}

// Follows one record through a sequence of edits; each expectation depends on the values the
// earlier steps left, so the steps cannot be reordered.
TEST_F(ImpressoAlpTest, PaginaManualDaOItemIndividualAposCadaMudanca)
{
    TKyClientDataSet manual;
    // Four fields are typed. The company's name and the individual item are read-only for the user
    // and are filled by the handler from the other four.
    manual.Criar({{"Empresa_Codigo", ftString, 5, "Empresa"},
                  {"Empresa_NomeUsual", ftString, 50, "Nome", 0, coSomenteLeitura},
                  {"Modelo", ftString, 10, "Modelo"},
                  {"Serie", ftString, 5, "Série"},
                  {"Numero", ftInteger, 0, "Número"},
                  {"ProdutoIndividual_Id", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura}});
    // The same handler sits on the four key fields, so the item is worked out again whichever of
    // them changes last. The agency is bound here, as the field itself does not carry it.
    for (const char* campo : {"Empresa_Codigo", "Modelo", "Serie", "Numero"})
        manual.FieldByName(campo).OnSetText = [](Field& f, const QString& t) {
            TVerificacaoAlp::ManualSetText(f, t, QStringLiteral("0002"));
        };
    manual.Append();
    const auto digitar = [&](const char* campo, const char* texto) {
        manual.FieldByName(campo).setText(QString::fromUtf8(texto));
    };
    // All six fields in one string, so each comparison also shows what must not have changed. An
    // empty field leaves an empty part: "A||" at the end means no number and no item.
    const auto estado = [&] {
        QStringList r;
        for (const char* c :
             {"Empresa_Codigo", "Empresa_NomeUsual", "Modelo", "Serie", "Numero", "ProdutoIndividual_Id"})
            r << manual.FieldByName(c).AsString();
        return r.join(QLatin1Char('|'));
    };

    // The spaces around the typed texts are dropped: " 00001 " is kept as 00001, "ALP " as ALP
    // and, further down, " 10" as 10.
    digitar("Empresa_Codigo", " 00001 ");
    digitar("Modelo", "ALP ");
    digitar("Serie", "A");
    EXPECT_EQ(estado(), QStringLiteral("00001|Teste|ALP|A||"));
    // The number completes the key, and item 510 appears with it.
    digitar("Numero", " 10");
    EXPECT_EQ(estado(), QStringLiteral("00001|Teste|ALP|A|10|510"));
    // A refused form leaves the field as it was.
    EXPECT_EQ(Erro([&] { digitar("Numero", "11"); }), QStringLiteral("Impresso já utilizado."));
    EXPECT_EQ(estado(), QStringLiteral("00001|Teste|ALP|A|10|510"));
    digitar("Numero", "17");
    EXPECT_EQ(estado(), QStringLiteral("00001|Teste|ALP|A|17|517"));
    // A series without form changes nothing more, and the post then refuses it.
    digitar("Serie", "Z");
    // Item 517 still belongs to series A at this point, so a filled ProdutoIndividual_Id does not
    // prove that the key beside it is valid.
    EXPECT_EQ(estado(), QStringLiteral("00001|Teste|ALP|Z|17|517"));
    EXPECT_EQ(Erro([&] { TVerificacaoAlp::VerificarManual(manual, QStringLiteral("0002")); }),
              QStringLiteral("Modelo e série não cadastrada ou indisponível.\rEmpresa: 00001, Modelo: ALP, Série: Z."));
    // One of the four missing: no individual item.
    digitar("Serie", "A");
    // The series is put back first, so that the model is the one part missing. The number 17
    // stays, but its item is cleared.
    digitar("Modelo", "");
    EXPECT_EQ(estado(), QStringLiteral("00001|Teste||A|17|"));
    // The company picked by the search button goes through the same check.
    digitar("Modelo", "ALP");
    digitar("Empresa_Codigo", "");
    EXPECT_EQ(estado(), QStringLiteral("||ALP|A|17|"));
    TEmpresa empresa;
    empresa.Codigo = QStringLiteral("00001");
    empresa.NomeUsual = QStringLiteral("Teste");
    // Sets code and name from the chosen company; model, series and number are still ALP, A and
    // 17, so the item comes back as 517.
    TVerificacaoAlp::ManualEmpresaEscolhida(manual, empresa, QStringLiteral("0002"));
    EXPECT_EQ(estado(), QStringLiteral("00001|Teste|ALP|A|17|517"));
}

// The full check needs no more than the four key columns. No handler is attached here, so keys
// that typing would refuse can be put in the record.
TEST_F(ImpressoAlpTest, VerificacaoAntesDeGravarAPaginaManual)
{
    TKyClientDataSet manual;
    manual.Criar(
        {{"Empresa_Codigo", ftString, 5}, {"Modelo", ftString, 10}, {"Serie", ftString, 5}, {"Numero", ftInteger}});
    manual.Append();
    struct Caso {
        const char* modelo;
        const char* serie;
        int numero;
        QString erro;
    };
    const auto chaveAlp = [](const char* modelo, int numero) { return chave(modelo, numero); };
    // Compared with VerificarImpressoAlp, computerised forms are refused and number 16 gets a
    // different text. Series B is not in the database, so the refusal names model and series and
    // stops before the number.
    const Caso casos[] = {
        {"ALP", "A", 10, {}},
        {"ALP", "S", 10, {}},
        {"ALP", "B", 10,
         QStringLiteral("Modelo e série não cadastrada ou indisponível.\rEmpresa: 00001, Modelo: ALP, Série: B.")},
        {"M1", "A", 10, QStringLiteral("Operação não permitida porque o impresso não é ALP.") + chaveAlp("M1", 10)},
        {"INF", "A", 10, QStringLiteral("Operação não permitida com impresso informatizado.")},
        {"ALP", "A", 20, QStringLiteral("Impresso não cadastrado ou indisponível.") + chaveAlp("ALP", 20)},
        {"ALP", "A", 16, QStringLiteral("Impresso disponível para o seccionamento 0003.")},
        {"ALP", "A", 15,
         QStringLiteral("Operação não permitida porque o impresso está em trânsito.") + chaveAlp("ALP", 15)},
        {"ALP", "A", 13, QStringLiteral("Impresso não disponível. Contate a conferência.") + chaveAlp("ALP", 13)},
        {"ALP", "A", 14, QStringLiteral("Impresso não disponível. Contate a conferência.") + chaveAlp("ALP", 14)},
    };
    for (const Caso& c : casos) {
        // The single appended record is reused. Writing the four fields in each round keeps a case
        // from inheriting part of the previous key.
        manual.FieldByName("Empresa_Codigo").setAsString(QStringLiteral("00001"));
        manual.FieldByName("Modelo").setAsString(QLatin1String(c.modelo));
        manual.FieldByName("Serie").setAsString(QLatin1String(c.serie));
        manual.FieldByName("Numero").setAsInteger(c.numero);
        EXPECT_EQ(Erro([&] { TVerificacaoAlp::VerificarManual(manual, QStringLiteral("0002")); }).value_or(QString()),
                  c.erro)
            << c.modelo << "/" << c.serie << " " << c.numero;
    }
}

} // namespace
} // namespace alpDialogos

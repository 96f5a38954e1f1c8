// The resources of a line: the rule a resource passes before it is written (the journey sold as
// itself, a duplicate in either direction) and the bulk changes, each all rows or none.

#include "LinhaRecursos.h"

#include "linhas_apoio.h"

namespace {

using namespace linhas;

class Recursos : public Rede {
protected:
    void SetUp() override
    {
        Rede::SetUp();
        KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER IF EXISTS TR_Teste_LinhaRecurso")});
    }

    void TearDown() override
    {
        KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER IF EXISTS TR_Teste_LinhaRecurso")});
        Rede::TearDown();
    }

    // A resource of the line: origin, destination, boarding and alighting; its id.
    static int Recurso(int origem, int destino, int embarque, int desembarque, int linha = kLinha,
                       const char* tipo = "Cheia", int ativo = 1)
    {
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO LinhaRecurso (Linha_Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                                 " Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque, TipoTarifa, Ativo)"
                                 " VALUES (:L, :O, :D, :E, :S, :T, :A)"),
                  {{"L", linha}, {"O", origem}, {"D", destino}, {"E", embarque}, {"S", desembarque},
                   {"T", QString::fromUtf8(tipo)}, {"A", ativo}});
        const int id = KyScalar(C(), QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        KyExecSQL(C(), QStringLiteral("DELETE FROM Historico.Historico WHERE Entidade = 'LinhaRecurso' AND Chave = :C"),
                  {{"C", id}});
        return id;
    }

    static QString Estado(const std::vector<int>& ids)
    {
        QStringList l;
        for (int id : ids)
            l << Texto(QStringLiteral("SELECT CONCAT(TipoTarifa, '/', Ativo) FROM LinhaRecurso WHERE Id = :Id"),
                       {{"Id", id}});
        return l.join(QLatin1Char(' '));
    }

    static QString Auditoria(const std::vector<int>& ids)
    {
        QStringList chaves;
        for (int id : ids)
            chaves << QString::number(id);
        return Lista(QStringLiteral("SELECT CONCAT(Chave = %1, ':', Operacao, ':', Atributo, '=', Valor)"
                                    " FROM Historico.Historico WHERE Entidade = 'LinhaRecurso' AND Chave IN (%2)"
                                    " ORDER BY Chave, Id")
                         .arg(chaves.first(), chaves.join(QLatin1Char(','))));
    }
};

// One resource of line 94001 from 9406 to 9401, sold as boarding 9401 and alighting 9406; each case
// a resource about to be written.
TEST_F(Recursos, RegraDoRecursoDuplicadoOuInvalido)
{
    const int existente = Recurso(9406, 9401, 9401, 9406);
    struct Caso {
        const char* nome;
        TRecursoLinha recurso;
        const char* erro;
    };
    const Caso casos[] = {
        {"o mesmo", {0, kLinha, 9406, 9401, 9401, 9406}, "Registro duplicado."},
        {"o mesmo no outro sentido", {0, kLinha, 9401, 9406, 9406, 9401}, "Registro duplicado."},
        {"a própria linha gravada de novo", {existente, kLinha, 9406, 9401, 9401, 9406}, nullptr},
        {"outro embarque", {0, kLinha, 9406, 9401, 9402, 9406}, nullptr},
        {"outro desembarque", {0, kLinha, 9406, 9401, 9401, 9405}, nullptr},
        {"outra linha", {0, kLinhaEstadual, 9406, 9401, 9401, 9406}, nullptr},
        {"a viagem vendida como ela mesma", {0, kLinha, 9402, 9403, 9402, 9403}, "Itinerários inválidos para recurso."},
    };
    for (const Caso& c : casos) {
        const auto erro = Erro([&] { VerificarRecurso(C(), c.recurso); });
        if (c.erro)
            EXPECT_EQ(erro, QString::fromUtf8(c.erro)) << c.nome;
        else
            EXPECT_EQ(erro, std::nullopt) << c.nome;
    }
}

// The bulk changes write only the rows given, each changed row with its audit row, and a row that
// fails (the database refusing it, or a stored duplicate) leaves every row as it was.
TEST_F(Recursos, AlteracoesEmLoteTodasOuNenhuma)
{
    const int a = Recurso(9401, 9406, 9402, 9405, kLinha, "Cheia", 1);
    const int b = Recurso(9401, 9404, 9402, 9403, kLinha, "Cheia", 0);
    const int fora = Recurso(9402, 9406, 9403, 9405, kLinha, "Cheia", 1);

    EXPECT_EQ(AlterarAtivoRecursos(C(), {a, b}, false), 1);
    EXPECT_EQ(Estado({a, b, fora}), QStringLiteral("Cheia/0 Cheia/0 Cheia/1"));
    EXPECT_EQ(Auditoria({a, b, fora}), QStringLiteral("1:Alteracao:Ativo=0"));
    EXPECT_EQ(AlterarTipoTarifaRecursos(C(), {a, b, b}, QStringLiteral("Líquida")), 2);
    EXPECT_EQ(Estado({a, b, fora}), QStringLiteral("Líquida/0 Líquida/0 Cheia/1"));
    EXPECT_EQ(Erro([&] { AlterarTipoTarifaRecursos(C(), {a}, QStringLiteral("Meia")); }),
              QStringLiteral("Valor inválido no campo 'Tipo de tarifa'"));

    // The database refuses the second row: the first keeps its value, and no audit row says otherwise.
    KyTestDb::instance().exec({QStringLiteral("CREATE TRIGGER TR_Teste_LinhaRecurso BEFORE UPDATE ON LinhaRecurso FOR EACH ROW"
                                              " IF NEW.Id = %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste';"
                                              " END IF")
                                   .arg(b)});
    EXPECT_NE(Erro([&] { AlterarAtivoRecursos(C(), {a, b, fora}, true); }), std::nullopt);
    EXPECT_EQ(Estado({a, b, fora}), QStringLiteral("Líquida/0 Líquida/0 Cheia/1"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'LinhaRecurso'"
                                    " AND Atributo = 'Ativo' AND Valor = '1' AND Chave IN (%1, %2, %3)")
                         .arg(a)
                         .arg(b)
                         .arg(fora)),
              0);
    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER TR_Teste_LinhaRecurso")});

    // A stored duplicate of the opposite direction stops the change before any row is written.
    const int reverso = Recurso(9406, 9401, 9405, 9402);
    EXPECT_EQ(Erro([&] { AlterarAtivoRecursos(C(), {fora, reverso}, false); }), QStringLiteral("Registro duplicado."));
    EXPECT_EQ(Estado({fora, reverso}), QStringLiteral("Cheia/1 Cheia/1"));
    EXPECT_EQ(AlterarAtivoRecursos(C(), {}, false), 0);
}

} // namespace

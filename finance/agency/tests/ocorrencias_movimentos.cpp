// Occurrence types and movements: the sign a value takes from its type, the guards of a type that
// movements use, the confirmation's checks with the partner closing of the day, the edit guard of
// a confirmed movement and its return to pending on its own day only.

#include "KyMessages.h"
#include "Ocorrencias.h"
#include "uCadOcorrenciaMovimento.h"
#include "uCadOcorrenciaTipo.h"

#include "agencia_regras_apoio.h"

namespace {

using namespace agenciaRegras;

// Sets up three types with fixed ids that the tests use directly: 1 is an active "Entrada", 2 an
// active "Saída" and 3 an inactive "Entrada". The helpers insert movements and closings by SQL,
// and the tests then work on them through the forms or the confirmation functions.
class Ocorrencias : public RegrasTeste {
protected:
    void SetUp() override
    {
        RegrasTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO OcorrenciaTipo (Id, Descricao, Tipo, Ativo) VALUES (1, 'SOBRA', 'Entrada', 1),"
                            " (2, 'FALTA', 'Saída', 1), (3, 'ANTIGA', 'Entrada', 0)"));
    }
    // A movement of the company and agency on that day; its id.
    static int Movimento(int Tipo, const char* Valor, const char* Dia = "2030-03-04", int Confirmado = 0)
    {
        // The value is stored exactly as given, since the insert bypasses the form that applies
        // the sign. Callers pass one that fits the type, such as "-7" for type 2.
        Exec(QStringLiteral("INSERT INTO OcorrenciaMovimento (DataMovimento, Usuario_Id, Confirmado, Empresa_Id,"
                            " Seccionamento_Id, Pessoa_Id, OcorrenciaTipo_Id, Valor, Observacao) VALUES"
                            " (:D, :U, :C, 9731, 9734, 9735, :T, :V, 'ZZ')"),
             {{"D", QLatin1String(Dia)}, {"U", kUsuario}, {"C", Confirmado}, {"T", Tipo}, {"V", QLatin1String(Valor)}});
        return int(C().LastInsertId());
    }
    static TFCadOcorrenciaMovimento* Abrir(int Id)
    {
        return TFBaseAssDB::ClassExibir<TFCadOcorrenciaMovimento>(QStringLiteral("OcorrenciaMovimento.Id = ")
                                                                  + QString::number(Id));
    }
    static QString Estado(int Id)
    {
        // Flag and value as stored, for example "0|50.0000" for a pending movement of 50.
        return Texto(
            QStringLiteral("SELECT CONCAT(Confirmado, '|', CONCAT(Valor)) FROM OcorrenciaMovimento WHERE Id = :I"),
            {{"I", Id}});
    }
    static void Fechar(const char* Dia)
    {
        // The closing is written in two parts, a header with its first and last day and an item
        // for the day itself. The header's id is fixed at 1, and ConfirmacaoEFechamento later adds
        // an item to it.
        Exec(QStringLiteral("INSERT INTO FechamentoParceiro (Id, Empresa_Id, Seccionamento_Id, DataFechamentoInicial,"
                            " DataFechamentoFinal) VALUES (1, 9731, 9734, :D, :D)"),
             {{"D", QLatin1String(Dia)}});
        Exec(
            QStringLiteral("INSERT INTO FechamentoParceiroItem (FechamentoParceiro_Id, DataFechamento) VALUES (1, :D)"),
            {{"D", QLatin1String(Dia)}});
    }
    static std::optional<QString> Confirmar(TFCadOcorrenciaMovimento* f, Mensagens& m)
    {
        // The answer and the password are prepared before the click, because the question and the
        // password request both happen inside it.
        m.respostas = {mrYes};
        ResponderSenha(SenhaDigitada());
        return Erro([&] { f->mniConfirmarClick(); });
    }
};

TEST_F(Ocorrencias, SinalDoValorPeloTipo)
{
    struct Caso {
        const char* tipo;
        int digitado;
        int guardado;
    };
    // "Entrada" makes the value positive and "Saída" makes it negative, whatever sign was typed:
    // 50 on "Saída" gives -50, and -50 stays -50. Zero stays zero, and an unknown type leaves the
    // value as typed.
    const Caso casos[] = {{"Entrada", -50, 50}, {"Entrada", 50, 50}, {"Saída", 50, -50},
                          {"Saída", -50, -50},  {"Entrada", 0, 0},   {"Outro", -50, -50}};
    for (const Caso& c : casos)
        EXPECT_EQ(VerificaValor(QString::fromUtf8(c.tipo), Currency(c.digitado)), Currency(c.guardado))
            << c.tipo << " " << c.digitado;

    // On the screen: the value typed negative on an "Entrada" is stored positive, and a type
    // changed to "Saída" turns it negative at once.
    const int id = Movimento(1, "0");
    TFCadOcorrenciaMovimento* f = Abrir(id);
    TKyZDataSet* m = f->dsMestre;
    m->Edit();
    // Typed as a user would, with a decimal comma; the query below finds 50.0000.
    m->FieldByName(QStringLiteral("Valor")).setText(QStringLiteral("-50,00"));
    m->Post();
    EXPECT_EQ(Estado(id), QStringLiteral("0|50.0000"));
    m->Edit();
    m->FieldByName(QStringLiteral("OcorrenciaTipo_Id")).setText(QStringLiteral("2"));
    // Read before the Post: the change of type alone has already turned the stored 50 into -50.
    EXPECT_EQ(m->FieldByName(QStringLiteral("Valor")).AsCurrency(), Currency(-50));
    m->Post();
    EXPECT_EQ(Estado(id), QStringLiteral("0|-50.0000"));
    // An inactive type cannot be typed.
    m->Edit();
    EXPECT_EQ(Erro([&] { m->FieldByName(QStringLiteral("OcorrenciaTipo_Id")).setText(QStringLiteral("3")); }),
              QStringLiteral("Tipo de ocorrência não cadastrado ou indisponível: 3"));
    m->Cancel();
}

TEST_F(Ocorrencias, TipoComMovimentos)
{
    // Puts type 2 in use while type 1 stays unused, so the test can compare what each of them
    // allows.
    Movimento(2, "-5");
    TFCadOcorrenciaTipo* f =
        TFBaseAssDB::ClassExibir<TFCadOcorrenciaTipo>(QStringLiteral("OcorrenciaTipo.Id IN (1, 2)"));
    TKyZDataSet* m = f->dsMestre;
    // The edits and the deletion below act on the current row, so a failed search must stop the
    // test.
    ASSERT_TRUE(m->Locate(QStringLiteral("Id"), Variant(2)));
    // Description and active flag always; the kind only while unused.
    m->Edit();
    m->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("FALTA DE CAIXA"));
    m->FieldByName(QStringLiteral("Ativo")).setText(QStringLiteral("NÃO"));
    EXPECT_EQ(Erro([&] { m->Post(); }), std::nullopt);
    m->Edit();
    m->FieldByName(QStringLiteral("Tipo")).setText(QStringLiteral("Entrada"));
    EXPECT_EQ(Erro([&] { m->Post(); }), SMsgOcorrenciaTipoAlterar);
    // The refused Post leaves the change of kind in the record being edited; it is dropped before
    // the deletion is tried.
    m->Cancel();
    EXPECT_EQ(Erro([&] { m->Delete(); }), SMsgOcorrenciaTipoExcluir);
    // The first Post is kept, with the typed "NÃO" stored as 0, while the refused change of kind
    // and the refused deletion left no trace.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Descricao, '|', Tipo, '|', Ativo) FROM OcorrenciaTipo WHERE Id = 2")),
              QStringLiteral("FALTA DE CAIXA|Saída|0"));

    ASSERT_TRUE(m->Locate(QStringLiteral("Id"), Variant(1)));
    m->Edit();
    // Type 1 has no movements, so the same change of kind and the same deletion now pass.
    m->FieldByName(QStringLiteral("Tipo")).setText(QStringLiteral("Saída"));
    EXPECT_EQ(Erro([&] { m->Post(); }), std::nullopt);
    EXPECT_EQ(Erro([&] { m->Delete(); }), std::nullopt);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM OcorrenciaTipo WHERE Id = 1")), 0);
}

TEST_F(Ocorrencias, ConfirmacaoEFechamento)
{
    struct Caso {
        const char* nome;
        // A function and not an id, so each movement is inserted only when its turn comes. The
        // closing of 6 March thus appears in the third case and is already there for the fourth.
        std::function<int()> movimento;
        QString erro;
    };
    const Caso casos[] = {
        {"sem valor", [] { return Movimento(1, "0"); }, SMsgOcorrenciaSemValor},
        {"já confirmado", [] { return Movimento(1, "5", "2030-03-04", 1); }, SMsgOcorrenciaJaConfirmada},
        {"dia fechado",
         [] {
             Fechar("2030-03-06");
             return Movimento(1, "5", "2030-03-06");
         },
         SMsgOcorrenciaFechada},
        {"dia aberto", [] { return Movimento(2, "-7", "2030-03-05"); }, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = c.movimento();
        // The refused cases start from different states, one of them already confirmed, so each is
        // compared with its own earlier reading.
        const QString antes = Estado(id);
        TFCadOcorrenciaMovimento* f = Abrir(id);
        Mensagens m;
        if (c.erro.isEmpty()) {
            EXPECT_EQ(Confirmar(f, m), std::nullopt);
            EXPECT_EQ(m.textos.value(0), SPerguntaConfirmarOcorrencia);
            // The literal fits the one case that succeeds: -7 on 5 March, confirmed although 6
            // March is closed. A closing therefore blocks its own day and not the days before it.
            EXPECT_EQ(Estado(id), QStringLiteral("1|-7.0000"));
            // The flag is read through the form's own control, which must follow the confirmation
            // without the form being opened again.
            EXPECT_EQ(f->edtConfirmado->Field()->AsInteger(), 1);
            // Confirmed: no longer edited nor deleted.
            EXPECT_EQ(Erro([&] { f->dsMestre->Edit(); }), SMsgOcorrenciaConfirmada);
            EXPECT_EQ(Erro([&] { f->dsMestre->Delete(); }), SMsgOcorrenciaConfirmada);
        } else {
            EXPECT_EQ(Erro([&] { f->mniConfirmarClick(); }), c.erro);
            // The refusal comes before the question, so the user is not asked to confirm something
            // that cannot be done.
            EXPECT_TRUE(m.textos.isEmpty());
            EXPECT_EQ(Estado(id), antes);
        }
        kyforms::LiberarForms();
    }
    // The closing written after the screen's first check: the confirmation's own check, under the
    // movement's lock, refuses it.
    const int id = Movimento(1, "5", "2030-03-07");
    // Passes, since no closing covers 7 March yet; an error here would fail the test.
    VerificarConfirmacaoOcorrencia(C(), id);
    Exec(QStringLiteral("INSERT INTO FechamentoParceiroItem (FechamentoParceiro_Id, DataFechamento) VALUES (1, "
                        "'2030-03-07')"));
    // Header 1 comes from the "dia fechado" case in the loop. With its last day moved from 6 to 7
    // March, the header and the new item both cover the movement's day.
    Exec(QStringLiteral("UPDATE FechamentoParceiro SET DataFechamentoFinal = '2030-03-07'"));
    EXPECT_EQ(Erro([&] { ConfirmarOcorrencia(C(), id); }), SMsgOcorrenciaFechada);
    EXPECT_EQ(Estado(id), QStringLiteral("0|5.0000"));
}

TEST_F(Ocorrencias, VoltarPendenteSoNoProprioDia)
{
    const int pendente = Movimento(1, "5");
    // Inserted as already confirmed, which avoids going through the confirmation first.
    const int id = Movimento(1, "5", "2030-03-04", 1);
    TFCadOcorrenciaMovimento* f = Abrir(pendente);
    Mensagens m;
    // A pending movement: nothing asked, nothing shown.
    EXPECT_EQ(Erro([&] { f->mniVoltarPendenteClick(); }), std::nullopt);
    EXPECT_TRUE(m.textos.isEmpty());
    kyforms::LiberarForms();

    f = Abrir(id);
    // The form takes the current day from this function, so the test can choose it. The movement
    // is of 4 March, and on 5 March the return is refused.
    f->Hoje = [] { return TDateTime::fromDate(2030, 3, 5); };
    EXPECT_EQ(Erro([&] { f->mniVoltarPendenteClick(); }), SMsgOcorrenciaOutroDia);
    EXPECT_EQ(Estado(id), QStringLiteral("1|5.0000"));
    f->Hoje = [] { return TDateTime::fromDate(2030, 3, 4); };
    // On the right day the question is asked; the answer no ends the click without an error and
    // leaves the movement confirmed.
    m.respostas = {mrNo};
    EXPECT_EQ(Erro([&] { f->mniVoltarPendenteClick(); }), std::nullopt);
    EXPECT_EQ(Estado(id), QStringLiteral("1|5.0000"));
    // Drops the texts of the earlier attempts, because the whole list is compared next: the
    // question, then the success message, and nothing else.
    m.textos.clear();
    m.respostas = {mrYes};
    EXPECT_EQ(Erro([&] { f->mniVoltarPendenteClick(); }), std::nullopt);
    EXPECT_EQ(m.textos,
              QStringList({SPerguntaVoltarPendenteOcorrencia, QStringLiteral("Operação concluída com sucesso.")}));
    EXPECT_EQ(Estado(id), QStringLiteral("0|5.0000"));
    // The form's dataset must show the new flag as well, not just the table.
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger(), 0);
    // The return to pending audited.
    EXPECT_EQ(Lista(QStringLiteral("SELECT Valor FROM Historico.Historico WHERE Entidade = 'OcorrenciaMovimento'"
                                   " AND Atributo = 'Confirmado' AND Chave = :I ORDER BY Id"),
                    {{"I", id}}),
              QStringLiteral("0"));
}

} // namespace

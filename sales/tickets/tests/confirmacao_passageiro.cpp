// The passenger of a confirmation ticket line identified by CPF, on the private server: the CPF
// forms and the placeholder, the holder and dependants, the elderly age at its limit, the young and
// student registrations, and a person not registered yet.

#include "../../engines/tests/engines_support.h"

#include "IdentificacaoPassageiro.h"
#include "KyDBClient.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "LinhasPassagem.h"

#include <functional>

namespace confirmacaoPassageiro {
namespace {

// CPFs are kept here in the punctuated form, which is also how SetUp stores them in PessoaFisica
// and how the tests expect to read them back from the line, whatever form was typed.
const QString SAna = QStringLiteral("529.982.247-25");
const QString SJose = QStringLiteral("111.444.777-35");
const QString SIdosa = QStringLiteral("123.456.789-09");
const QString SJovem = QStringLiteral("987.654.321-00");
const QString SEstudante = QStringLiteral("246.813.579-28");
// SetUp stores no person with this CPF, so looking it up leads to the registration question.
const QString SNovo = QStringLiteral("135.792.468-28");
const QString SPerguntaCadastro = QStringLiteral("Pessoa não cadastrada. Deseja efetuar um novo cadastro?");

// Ana (holder of two dependants), José, an elderly woman of 70 with free tickets, a young person
// and a student whose registrations run to today; IdadeIdoso 65, IdadeIdosa 60.
class PassageiroTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        // Dates that decide a result are computed from CURRENT_DATE, so the tests do not age: the
        // two registrations expire exactly on the day of the run, the last day on which they are
        // still accepted.
        exec({
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('IdadeIdoso', '65'), ('IdadeIdosa', '60')"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, Telefone1) VALUES (40, 'Fisica', 'ANA PAULA SOUZA',"
                           " '(41) 3333-4444'), (41, 'Fisica', 'JOSE LIMA', '41 99999-0000'),"
                           " (42, 'Fisica', 'ROSA MARIA', '11 2222-1111'), (43, 'Fisica', 'PEDRO JOVEM', NULL),"
                           " (44, 'Fisica', 'LIA ESTUDANTE', '1133')"),
            QStringLiteral("INSERT INTO PessoaFisica (Id, Pessoa_Id, CPF, RG, Sexo, DataNascimento) VALUES"
                           " (40, 40, '%1', '12.345.678-9', 'Feminino', '1980-01-01'),"
                           " (41, 41, '%2', '7654321', 'Masculino', '1990-05-05'),"
                           " (42, 42, '%3', 'RG42', 'Feminino', DATE_SUB(CURRENT_DATE, INTERVAL 70 YEAR)),"
                           " (43, 43, '%4', 'RG43', 'Masculino', '2008-02-02'),"
                           " (44, 44, '%5', 'RG44', 'Feminino', '2004-03-03')")
                .arg(SAna, SJose, SIdosa, SJovem, SEstudante),
            QStringLiteral(
                "INSERT INTO PessoaDependente (PessoaFisica_Id, Nome, Tipo) VALUES (40, 'LUCAS SOUZA', 'Filho(a)'),"
                " (40, 'MARIA SOUZA', 'Neto(a)')"),
            QStringLiteral("INSERT INTO PessoaSituacao (Pessoa_Id, Situacao, DataSituacao, HoraSituacao) VALUES"
                           " (42, 'Normal', CURRENT_DATE, '08:00'), (42, 'Idoso', CURRENT_DATE, '09:00')"),
            QStringLiteral("INSERT INTO PessoaIdoso (Pessoa_Id, EmiteGratuito) VALUES (42, 1)"),
            QStringLiteral("INSERT INTO PessoaJovem (Pessoa_Id, NISNumero, DataEmissao, DataVencto) VALUES"
                           " (43, '123', '2024-01-01', CURRENT_DATE)"),
            QStringLiteral("INSERT INTO PessoaEstudante (Pessoa_Id, DataVencto) VALUES (44, CURRENT_DATE)"),
        });
        // The fields must exist before a record can be appended. The line then starts with José as
        // its passenger, so a refused CPF can be told from an accepted one.
        CriarCamposPassagem(cds);
        cds.Append();
        cds.FieldByName("Passageiro_CPF").setAsString(SJose);
        cds.FieldByName("Passageiro_Nome").setAsString(QStringLiteral("JOSE LIMA"));
        estado.TipoBilhete = QStringLiteral("Normal");
    }

    // Types a CPF as the form would and returns the resulting state. The other effects are read
    // from cds through campo and nulo; a refusal comes out as an exception, which the tests catch
    // with erroDe.
    TEstadoPassageiro cpf(const QString& texto)
    {
        return ident.PassageiroCPFSetText(cds.FieldByName("Passageiro_CPF"), texto);
    }
    QString campo(const char* nome) const { return cds.FieldByName(nome).AsString(); }
    // A cleared field must be null, so this is asked directly and not inferred from an empty text.
    bool nulo(const char* nome) const { return cds.FieldByName(nome).IsNull(); }

    TKyClientDataSet cds;
    // Declared before ident because members are built in declaration order and ident is
    // constructed from it. The tests change estado later, between calls to cpf, and ident follows
    // those changes.
    TEstadoConfirmacao estado;
    TIdentificacaoPassageiro ident{estado};
};

TEST_F(PassageiroTest, FormasDoCPFEOMarcadorSemDocumento)
{
    struct Caso {
        const char* digitado;
        QString cpf;
        TEstadoPassageiro estado;
        QString nome; // the line's name afterwards
    };
    // The expected flags for a CPF that was accepted and for the placeholder; they differ in the
    // first and the third. An unregistered person also gives the first combination, as
    // PessoaNaoCadastrada expects.
    const TEstadoPassageiro achado{false, true, false};
    const TEstadoPassageiro semDocumento{true, true, true};
    // Digits alone, punctuation and surrounding blanks all end in the same stored form. A run of
    // zeros is enough for the placeholder, even as short as "000" or "000.", and it replaces the
    // CPF while the name on the line stays.
    const Caso casos[] = {
        {"52998224725", SAna, achado, QStringLiteral("ANA PAULA SOUZA")},
        {"529.982.247-25", SAna, achado, QStringLiteral("ANA PAULA SOUZA")},
        {" 11144477735 ", SJose, achado, QStringLiteral("JOSE LIMA")},
        {"000", CPFSemDocumento, semDocumento, QStringLiteral("JOSE LIMA")},
        {"000.", CPFSemDocumento, semDocumento, QStringLiteral("JOSE LIMA")},
        {"000.000.000-00", CPFSemDocumento, semDocumento, QStringLiteral("JOSE LIMA")},
        {"00000000000", CPFSemDocumento, semDocumento, QStringLiteral("JOSE LIMA")},
    };
    for (const Caso& c : casos) {
        // Restores the name before each row, so that the placeholder rows show a name left alone
        // and not one written by the row before. With no chooser handler assigned, Ana is taken
        // under her own name although she has dependants.
        cds.FieldByName("Passageiro_Nome").setAsString(QStringLiteral("JOSE LIMA"));
        EXPECT_EQ(cpf(QString::fromLatin1(c.digitado)), c.estado) << c.digitado;
        EXPECT_EQ(campo("Passageiro_CPF"), c.cpf) << c.digitado;
        EXPECT_EQ(campo("Passageiro_Nome"), c.nome) << c.digitado;
    }

    // The phone is copied as digits only: '(41) 3333-4444' becomes 4133334444. The RG keeps its
    // punctuation, and the issuing field receives the text "RG".
    cpf(SAna);
    EXPECT_EQ(campo("Passageiro_RG"), QStringLiteral("12.345.678-9"));
    EXPECT_EQ(campo("Passageiro_OrgaoExp"), QStringLiteral("RG"));
    EXPECT_EQ(campo("Passageiro_Telefone"), QStringLiteral("4133334444"));

    // The check digits for 123456789 are 09, as in SIdosa, so a number ending in 00 fails. The
    // message quotes the text as typed, without punctuation.
    EXPECT_EQ(erroDe([&] { cpf(QStringLiteral("12345678900")); }),
              QStringLiteral("Número de CPF inválido: 12345678900"));
    EXPECT_EQ(campo("Passageiro_CPF"), SAna) << "a refused CPF leaves the former one";

    // An empty text is not an error: it removes the passenger, setting the CPF and the four fields
    // filled from the person to null, and returns the default state.
    EXPECT_EQ(cpf(QString()), TEstadoPassageiro{});
    for (const char* nome :
         {"Passageiro_CPF", "Passageiro_Nome", "Passageiro_RG", "Passageiro_OrgaoExp", "Passageiro_Telefone"})
        EXPECT_TRUE(nulo(nome)) << nome;
}

TEST_F(PassageiroTest, TitularEDependentesNoEscolhedor)
{
    QStringList vistos;
    bool confirmar = true;
    // The chooser receives the list of holder and dependants, and its answer has two parts: the
    // return value confirms or cancels, and the row left current in the list is the person chosen.
    ident.OnEscolherDependente = [&](TKyClientDataSet& lista) {
        vistos.clear();
        for (lista.First(); !lista.Eof(); lista.Next())
            vistos << lista.FieldByName("Nome").AsString() + QLatin1Char('/') + lista.FieldByName("Tipo").AsString();
        EXPECT_EQ(lista.FieldByName("Nome").DisplayWidth(), 30);
        EXPECT_EQ(lista.FieldByName("Tipo").DisplayWidth(), 10);
        // The loop above leaves the list at its end, so the cursor is placed again on the
        // dependant to be chosen. Without this the test would not control which name reaches the
        // line.
        lista.Locate(QStringLiteral("Nome"), Variant(QStringLiteral("LUCAS SOUZA")));
        return confirmar;
    };
    cpf(SAna);
    // Sorted because the test requires which rows are offered, not the order in which they come.
    vistos.sort();
    EXPECT_EQ(vistos, QStringList({QStringLiteral("ANA PAULA SOUZA/Titular"), QStringLiteral("LUCAS SOUZA/Filho(a)"),
                                   QStringLiteral("MARIA SOUZA/Neto(a)")}));
    EXPECT_EQ(campo("Passageiro_Nome"), QStringLiteral("LUCAS SOUZA"));
    EXPECT_EQ(campo("Passageiro_CPF"), SAna);
    EXPECT_EQ(campo("Passageiro_RG"), QStringLiteral("12.345.678-9")) << "the holder's document";
    EXPECT_EQ(campo("Passageiro_Telefone"), QStringLiteral("4133334444"));

    // Cancelled: the former passenger stays, CPF included.
    cpf(SJose);
    confirmar = false;
    // erroDe reports a silent abort as "<abort>", as opposed to the message of an ordinary error
    // or an empty text when nothing is thrown.
    EXPECT_EQ(erroDe([&] { cpf(SAna); }), QStringLiteral("<abort>"));
    EXPECT_EQ(campo("Passageiro_CPF"), SJose);
    EXPECT_EQ(campo("Passageiro_Nome"), QStringLiteral("JOSE LIMA"));

    // A person without dependants, or a benefit ticket, is taken without the chooser.
    vistos.clear();
    cpf(SJose);
    // Ana needs a young person's registration of her own, otherwise the "Jovem" ticket below would
    // refuse her before it could show that the chooser is skipped.
    exec({QStringLiteral("INSERT INTO PessoaJovem (Pessoa_Id, NISNumero, DataEmissao, DataVencto) VALUES"
                         " (40, '9', '2024-01-01', CURRENT_DATE)")});
    estado.TipoBilhete = QStringLiteral("Jovem");
    cpf(SAna);
    // The handler fills vistos with the rows it is offered, so an empty list means it was called
    // neither for José nor for Ana.
    EXPECT_TRUE(vistos.isEmpty());
    EXPECT_EQ(campo("Passageiro_Nome"), QStringLiteral("ANA PAULA SOUZA"));
    // The holder counts as a row: Ana plus two dependants makes 3, and José alone makes 1. The
    // list does not depend on the ticket type, which is still "Jovem" here.
    EXPECT_EQ(ListaDependentes(SAna)->RecordCount(), 3);
    EXPECT_EQ(ListaDependentes(SJose)->RecordCount(), 1);
}

TEST_F(PassageiroTest, IdadeDoIdosoNoLimite)
{
    const TDateTime hoje = dm.Seccionamento_DataHora().datePart();
    // Builds a birth date by going back whole years and then forward some days. If today were
    // 2024-06-15, (60, 0) gives 1964-06-15, a person who turns 60 today, while (60, 1) gives
    // 1964-06-16, still 59 until tomorrow.
    const auto nascimento = [&](int anos, int diasDepois) {
        return KyScalar(dm.Connection,
                        QStringLiteral("SELECT DATE_ADD(DATE_SUB(:Hoje, INTERVAL :Anos YEAR), INTERVAL :Dias DAY)"),
                        {{"Hoje", hoje, ftDate}, {"Anos", anos}, {"Dias", diasDepois}})
            .toDateTime();
    };
    struct Caso {
        const char* nome;
        const char* tipo;
        const char* sexo;
        // A negative value stands for no birth date; the update in the loop then writes null.
        int anos;
        int diasDepois; // one day later: a year less
        int emiteGratuito;
        const char* situacao;
        QString erro;
    };
    const QString idosos = QStringLiteral("CPF não encontrado no cadastro de idosos: %1").arg(SIdosa);
    const QString semGratuito = QStringLiteral("Idoso sem permissão para passagem gratuita.\r"
                                               "Verifique o cadastro em Cadastro > Pessoas > Cadastrar idoso.");
    // Each limit is tried on the birthday itself and one day short of it: 60 for women, 65 for
    // men. An empty sex is measured against 65, so 62 is refused though it would do for a woman.
    // EmiteGratuito at 0 blocks only the free ticket; the partial one is still accepted.
    const Caso casos[] = {
        {"mulher de 60 anos hoje", "Idoso gratuito", "Feminino", 60, 0, 1, "Idoso", QString()},
        {"mulher de 59", "Idoso gratuito", "Feminino", 60, 1, 1, "Idoso",
         QStringLiteral("A pessoa não pode ser classificada como idosa, pois tem 59 anos.")},
        {"homem de 64", "Idoso parcial", "Masculino", 65, 1, 1, "Idoso",
         QStringLiteral("A pessoa não pode ser classificada como idosa, pois tem 64 anos.")},
        {"homem de 65", "Idoso parcial", "Masculino", 65, 0, 1, "Idoso", QString()},
        {"sem sexo conta como homem", "Idoso parcial", "", 62, 0, 1, "Idoso",
         QStringLiteral("A pessoa não pode ser classificada como idosa, pois tem 62 anos.")},
        {"fora do cadastro de idosos", "Idoso parcial", "Feminino", 70, 0, 1, "Normal", idosos},
        {"gratuito não permitido", "Idoso gratuito", "Feminino", 70, 0, 0, "Idoso", semGratuito},
        {"parcial sem gratuito", "Idoso parcial", "Feminino", 70, 0, 0, "Idoso", QString()},
        {"sem data de nascimento", "Idoso gratuito", "Feminino", -1, 0, 1, "Idoso",
         QStringLiteral("A pessoa não pode ser classificada como idosa, pois não tem data de nascimento cadastrada.")},
    };
    for (const Caso& c : casos) {
        // Each row rewrites everything the check depends on, so no row inherits from the one
        // before. The update needs no WHERE because SetUp registers a single elderly person, and
        // the old situations are deleted so that only the row's own one counts.
        exec({QStringLiteral("UPDATE PessoaIdoso SET EmiteGratuito = %1").arg(c.emiteGratuito),
              QStringLiteral("DELETE FROM PessoaSituacao"),
              QStringLiteral("INSERT INTO PessoaSituacao (Pessoa_Id, Situacao, DataSituacao, HoraSituacao) VALUES"
                             " (42, '%1', CURRENT_DATE, '09:00')")
                  .arg(QLatin1String(c.situacao))});
        // The type ftDate is stated because the value may be null, which by itself does not say
        // that it is a date.
        KyExecSQL(dm.Connection,
                  QStringLiteral("UPDATE PessoaFisica SET Sexo = :Sexo, DataNascimento = :Nascimento WHERE Id = 42"),
                  {{"Sexo", QString::fromLatin1(c.sexo)},
                   {"Nascimento", c.anos < 0 ? Variant::null() : Variant(nascimento(c.anos, c.diasDepois)), ftDate}});
        estado.TipoBilhete = QString::fromLatin1(c.tipo);
        // Puts back a different CPF, so the check after the call can tell acceptance (SIdosa) from
        // refusal (still SJose).
        cds.FieldByName("Passageiro_CPF").setAsString(SJose);
        EXPECT_EQ(erroDe([&] { cpf(SIdosa); }), c.erro) << c.nome;
        EXPECT_EQ(campo("Passageiro_CPF"), c.erro.isEmpty() ? SIdosa : SJose) << c.nome;
    }
    // The last row was refused, so these values come from the last accepted one, "parcial sem
    // gratuito". They also show that a refusal leaves the rest of the passenger as it was; the
    // loop itself resets only the CPF.
    EXPECT_EQ(campo("Passageiro_Nome"), QStringLiteral("ROSA MARIA"));
    EXPECT_EQ(campo("Passageiro_RG"), QStringLiteral("RG42"));
    EXPECT_EQ(campo("Passageiro_Telefone"), QStringLiteral("1122221111"));
}

TEST_F(PassageiroTest, CadastrosDeJovemEEstudante)
{
    struct Caso {
        const char* nome;
        const char* tipo;
        QString cpf;
        QString ajuste;
        QString erro;
    };
    // The order matters, since an adjustment stays in the database for the rows after it: each
    // valid case must run before the one that moves the expiry to yesterday. The unregistered
    // cases use the person of the other register, so they do not depend on those dates.
    const Caso casos[] = {
        {"jovem válido até hoje", "Jovem", SJovem, QString(), QString()},
        {"jovem vencido", "Jovem", SJovem,
         QStringLiteral("UPDATE PessoaJovem SET DataVencto = DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY)"),
         QStringLiteral("Operação não permitida!\rRegistro jovem vencido.")},
        {"sem cadastro de jovem", "Jovem", SEstudante, QString(),
         QStringLiteral("CPF não encontrado no cadastro de jovem: %1").arg(SEstudante)},
        {"estudante válido até hoje", "Estudante parcial", SEstudante, QString(), QString()},
        {"estudante vencido", "Estudante parcial", SEstudante,
         QStringLiteral("UPDATE PessoaEstudante SET DataVencto = DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY)"),
         QStringLiteral("Operação não permitida!\rCarteirinha do estudante vencida.")},
        {"sem cadastro de estudante", "Estudante parcial", SJovem, QString(),
         QStringLiteral("CPF não encontrado no cadastro de estudante: %1").arg(SJovem)},
        {"pelo atendimento jovem", "Normal", SJose, QString(),
         QStringLiteral("CPF não encontrado no cadastro de jovem: %1").arg(SJose)},
    };
    for (const Caso& c : casos) {
        if (!c.ajuste.isEmpty())
            exec({c.ajuste});
        estado.TipoBilhete = QString::fromLatin1(c.tipo);
        // The last row has a "Normal" ticket but a young person's service, and that alone must
        // demand the registration. The row is recognised by its name, so renaming it in the table
        // means changing it here too.
        estado.TipoAtendimento = QLatin1String(c.nome) == QLatin1String("pelo atendimento jovem") ? ctJovem : ctNormal;
        // Ana appears in no row, so finding her CPF afterwards means that the new one was refused.
        cds.FieldByName("Passageiro_CPF").setAsString(SAna);
        EXPECT_EQ(erroDe([&] { cpf(c.cpf); }), c.erro) << c.nome;
        EXPECT_EQ(campo("Passageiro_CPF"), c.erro.isEmpty() ? c.cpf : SAna) << c.nome;
    }
}

TEST_F(PassageiroTest, PessoaNaoCadastrada)
{
    // Every request for a registration, in order, with the kind asked for and the CPF as the
    // handler received it.
    std::vector<std::pair<TCadastroPessoa, QString>> pedidos;
    // What the registration dialog does: confirm or not, with the new person and the id it gives.
    bool confirmar = true;
    bool devolveId = true;
    // Stands in for the dialog. Returning false cancels; returning true with an id names the new
    // person, and with id 0 leaves the caller to find the person by the CPF typed.
    ident.OnCadastrarPessoa = [&](TCadastroPessoa tipo, const QString& cpfDigitado, int& id) {
        // Recorded before the cancel check, so a cancelled dialog leaves its trace as well.
        pedidos.emplace_back(tipo, cpfDigitado);
        if (!confirmar)
            return false;
        // The person is stored even when no id will be returned, because the search by CPF has to
        // find the row. The CPF arrives already punctuated, so it is stored in the same form as
        // the others.
        exec({QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, Telefone1) VALUES (50, 'Fisica', 'NOVA PESSOA',"
                             " '(11) 5555-6666')"),
              QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF, RG) VALUES (50, '%1', 'RG50')")
                  .arg(cpfDigitado)});
        id = devolveId ? 50 : 0;
        return true;
    };
    // Makes SNovo unregistered again, which is needed before each new attempt because the handler
    // inserts the same id 50 every time. The row that refers to the person goes first. With
    // nothing to delete it does no harm.
    const auto removerNova = [&] {
        exec({QStringLiteral("DELETE FROM PessoaFisica WHERE Pessoa_Id = 50"),
              QStringLiteral("DELETE FROM Pessoa WHERE Id = 50")});
    };
    const auto limpos = [&](const char* caso) {
        for (const char* nome :
             {"Passageiro_CPF", "Passageiro_Nome", "Passageiro_RG", "Passageiro_OrgaoExp", "Passageiro_Telefone"})
            EXPECT_TRUE(nulo(nome)) << caso << " " << nome;
    };

    {
        // The responder answers the question for the user while it is in scope and keeps what was
        // shown; the block ends it before the next part installs its own.
        KyMessageResponder respostas{mrNo};
        // Answering No raises no error: the state is the same as for an accepted CPF, and only the
        // emptied fields tell the two apart.
        EXPECT_EQ(cpf(SNovo), (TEstadoPassageiro{false, true, false}));
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown().front().text, SPerguntaCadastro);
        limpos("Não");
        EXPECT_TRUE(pedidos.empty());
    }

    struct Caso {
        const char* nome;
        const char* tipo;
        bool devolveId;
        TCadastroPessoa pedido;
    };
    // The ticket type selects the kind of registration requested. The handler adds no birth date,
    // situation or benefit record, yet the three benefit tickets accept the new person, so the
    // checks made on registered people are not applied to someone just registered here.
    const Caso casos[] = {
        {"passageiro com id", "Normal", true, TCadastroPessoa::cpPassageiro},
        {"idoso com id", "Idoso parcial", true, TCadastroPessoa::cpIdoso},
        {"jovem sem id: lido pelo CPF digitado", "Jovem", false, TCadastroPessoa::cpJovem},
        {"estudante sem id: lido pelo CPF digitado", "Estudante parcial", false, TCadastroPessoa::cpEstudante},
    };
    for (const Caso& c : casos) {
        removerNova();
        pedidos.clear();
        estado.TipoBilhete = QString::fromLatin1(c.tipo);
        devolveId = c.devolveId;
        KyMessageResponder respostas{mrYes};
        // Typed without punctuation on purpose: both the handler and the line must receive the
        // punctuated SNovo.
        EXPECT_EQ(cpf(QStringLiteral("13579246828")), (TEstadoPassageiro{false, true, false})) << c.nome;
        ASSERT_EQ(pedidos.size(), 1u) << c.nome;
        EXPECT_EQ(pedidos.front().first, c.pedido) << c.nome;
        EXPECT_EQ(pedidos.front().second, SNovo) << c.nome;
        EXPECT_EQ(campo("Passageiro_CPF"), SNovo) << c.nome;
        EXPECT_EQ(campo("Passageiro_Nome"), QStringLiteral("NOVA PESSOA")) << c.nome;
        EXPECT_EQ(campo("Passageiro_RG"), QStringLiteral("RG50")) << c.nome;
        EXPECT_EQ(campo("Passageiro_OrgaoExp"), QStringLiteral("RG")) << c.nome;
        EXPECT_EQ(campo("Passageiro_Telefone"), QStringLiteral("1155556666")) << c.nome;
    }

    // The dialog cancelled: the CPF typed stays, the rest as it was.
    removerNova();
    estado.TipoBilhete = QStringLiteral("Normal");
    // A name that no person has, so that it can only still be there if the cancelled dialog left
    // the field alone.
    cds.FieldByName("Passageiro_Nome").setAsString(QStringLiteral("ALGUEM"));
    // The handler now returns before inserting, so SNovo is still unregistered for the part that
    // follows. Cancelling the dialog differs from answering No, which empties the CPF too.
    confirmar = false;
    {
        KyMessageResponder respostas{mrYes};
        cpf(SNovo);
    }
    EXPECT_EQ(campo("Passageiro_CPF"), SNovo);
    EXPECT_EQ(campo("Passageiro_Nome"), QStringLiteral("ALGUEM"));

    // A registration whose dialog is not available is the answer No, without the question.
    confirmar = true;
    pedidos.clear();
    // Only the student registration is made unavailable, and the ticket type below is the one that
    // asks for it. Until here the handler was unset and the question was asked, so without a
    // handler a registration counts as available.
    ident.OnCadastroDisponivel = [](TCadastroPessoa tipo) { return tipo != TCadastroPessoa::cpEstudante; };
    estado.TipoBilhete = QStringLiteral("Estudante parcial");
    {
        // Installed only to observe: had the question been asked, shown would hold it.
        KyMessageResponder respostas{mrNo};
        cpf(SNovo);
        EXPECT_TRUE(respostas.shown().isEmpty());
    }
    EXPECT_TRUE(pedidos.empty());
    limpos("indisponível");
}

} // namespace
} // namespace confirmacaoPassageiro

// The voucher's client and collector rules on the private server: the client by CPF or CNPJ in
// its forms, the registration question, the negative list's newest confirmed listing, the
// collector's two field sets and the moves between them, and the elderly rules (a legal person
// refused, the least age on the search button only).

#include "alpdialogos_apoio.h"

namespace alpDialogos {
namespace {

using kyforms::Erro;

const QString SPergunta = QStringLiteral("Pessoa não cadastrada. Deseja efetuar um novo cadastro?");

TEST_F(AlpMestreTest, ClientePorCPFOuCNPJEmQualquerForma)
{
    const QString jose = SCpfJose + QStringLiteral("|41|JOSÉ DA SILVA|(41) 3333-0001");
    const QString empresa = SCnpjEmpresa + QStringLiteral("|42|EMPRESA CLIENTE LTDA|(41) 3333-0002");
    struct Caso {
        const char* nome;
        QString texto;
        QString erro;      // empty: accepted
        QString resultado; // the four client fields afterwards
    };
    const Caso casos[] = {
        {"CPF com máscara", SCpfJose, {}, jose},
        {"CPF só dígitos", Digitos(SCpfJose), {}, jose},
        {"CNPJ só dígitos", Digitos(SCnpjEmpresa), {}, empresa},
        {"CNPJ com pontuação qualquer", QStringLiteral(" 11 222 333 0001-81 "), {}, empresa},
        {"inválido", QStringLiteral("123.456"), QStringLiteral("Número de CPF ou CNPJ inválido: 123456"), empresa},
        {"dígito verificador errado", QStringLiteral("12345678900"),
         QStringLiteral("Número de CPF ou CNPJ inválido: 12345678900"), empresa},
        {"vazio limpa", QString(), {}, QStringLiteral("|||")},
    };
    kyforms::Mensagens mensagens;
    for (const Caso& c : casos) {
        EXPECT_EQ(Erro([&] { digitar("Pessoa_CPFCNPJ_Cliente", c.texto); }).value_or(QString()), c.erro) << c.nome;
        EXPECT_EQ(cliente(), c.resultado) << c.nome;
    }
    // A CPF of no natural person is not looked for among the legal ones.
    EXPECT_TRUE(mensagens.textos.isEmpty());
}

TEST_F(AlpMestreTest, ClienteNaoCadastradoPerguntaPeloCadastro)
{
    digitar("Pessoa_CPFCNPJ_Cliente", SCpfJose);
    {
        KyMessageResponder respostas{mrNo};
        digitar("Pessoa_CPFCNPJ_Cliente", SCpfLivre);
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown().front().text, SPergunta);
        EXPECT_EQ(cliente(), QStringLiteral("|||"));
        EXPECT_TRUE(cadastros.empty());
    }
    {
        // Yes but the registration cancelled: nobody, the field cleared.
        confirmarCadastro = false;
        KyMessageResponder respostas{mrYes};
        digitar("Pessoa_CPFCNPJ_Cliente", SCnpjLivre);
        EXPECT_EQ(cliente(), QStringLiteral("|||"));
        ASSERT_EQ(cadastros.size(), 1u);
        EXPECT_EQ(cadastros.back(), std::pair(TCadastroAlp::Cliente, Digitos(SCnpjLivre)));
    }
    {
        confirmarCadastro = true;
        KyMessageResponder respostas{mrYes};
        digitar("Pessoa_CPFCNPJ_Cliente", Digitos(SCpfNovo));
        EXPECT_EQ(cliente(), SCpfNovo + QStringLiteral("|50|NOVA PESSOA|(41) 5555-6666"));
        EXPECT_EQ(cadastros.back(), std::pair(TCadastroAlp::Cliente, Digitos(SCpfNovo)));
    }
}

TEST_F(AlpMestreTest, ListaNegativaPelaListagemConfirmadaMaisRecente)
{
    const QString negativado = QStringLiteral(
        "O cliente ANA PEREIRA \r está com pendências com a empresa, verifique no departamento de conferencia.");
    const QString ana = SCpfAna + QStringLiteral("|43|ANA PEREIRA|(41) 3333-0003");
    const QString jose = SCpfJose + QStringLiteral("|41|JOSÉ DA SILVA|(41) 3333-0001");
    struct Caso {
        const char* nome;
        QStringList listagens; // (Id, Confirmada, DataOperacao, HoraOperacao); cancelled ids below
        QStringList canceladas;
        bool recusada;
    };
    const Caso casos[] = {
        {"sem listagem", {}, {}, false},
        {"confirmada", {QStringLiteral("(1, 1, '2024-01-10', '10:00')")}, {}, true},
        {"nunca confirmada", {QStringLiteral("(1, 0, '2024-01-10', '10:00')")}, {}, false},
        {"confirmada e cancelada", {QStringLiteral("(1, 1, '2024-01-10', '10:00')")}, {QStringLiteral("1")}, false},
        {"a mais recente cancelada livra uma antiga ativa",
         {QStringLiteral("(1, 1, '2024-01-10', '10:00')"), QStringLiteral("(2, 1, '2024-01-10', '11:00')")},
         {QStringLiteral("2")},
         false},
        {"a mais recente ativa pesa sobre uma antiga cancelada",
         {QStringLiteral("(1, 1, '2024-03-01', '08:00')"), QStringLiteral("(2, 1, '2024-01-10', '11:00')")},
         {QStringLiteral("2")},
         true},
        {"uma mais recente não confirmada não conta",
         {QStringLiteral("(1, 1, '2024-01-10', '10:00')"), QStringLiteral("(2, 0, '2024-05-01', '10:00')")},
         {},
         true},
    };
    for (const Caso& c : casos) {
        exec({QStringLiteral("DELETE FROM NegativacaoCancel"), QStringLiteral("DELETE FROM Negativacao")});
        for (const QString& l : c.listagens) {
            QString valores = l;
            valores.insert(valores.indexOf(QLatin1Char(',')) + 1, QStringLiteral(" 43,"));
            exec({QStringLiteral(
                      "INSERT INTO Negativacao (Id, Pessoa_Id, Confirmada, DataOperacao, HoraOperacao) VALUES ")
                  + valores});
        }
        for (const QString& id : c.canceladas)
            exec(
                {QStringLiteral("INSERT INTO NegativacaoCancel (Negativacao_Id, Usuario_Id, DataOperacao, HoraOperacao)"
                                " VALUES (%1, 57, CURRENT_DATE, CURRENT_TIME)")
                     .arg(id)});
        digitar("Pessoa_CPFCNPJ_Cliente", SCpfJose);
        EXPECT_EQ(Erro([&] { digitar("Pessoa_CPFCNPJ_Cliente", SCpfAna); }).value_or(QString()),
                  c.recusada ? negativado : QString())
            << c.nome;
        EXPECT_EQ(cliente(), c.recusada ? jose : ana) << c.nome;
        // The search button checks the same list before it writes.
        digitar("Pessoa_CPFCNPJ_Cliente", SCpfJose);
        TPessoa escolhida;
        escolhida.Id = 43;
        escolhida.Nome = QStringLiteral("ANA PEREIRA");
        escolhida.CPF = SCpfAna;
        escolhida.Telefone = QStringLiteral("(41) 3333-0003");
        EXPECT_EQ(Erro([&] { verificacao.ClienteEscolhido(mestre, escolhida); }).value_or(QString()),
                  c.recusada ? negativado : QString())
            << c.nome;
        EXPECT_EQ(cliente(), c.recusada ? jose : ana) << c.nome;
    }
}

TEST_F(AlpMestreTest, ColetorDeUmaAlpNormal)
{
    // Opened with a registered collector's name, the edits show the registered fields.
    mestre.ForceValue(QStringLiteral("PessoaPassageiro_Nome"), QStringLiteral("ALGUÉM"));
    verificacao.VincularAoAbrir(mestre);
    EXPECT_EQ(verificacao.Vinculo(), TVinculoColetor::Cadastrado);
    EXPECT_EQ(QLatin1String(verificacao.Ligacao().Documento), QLatin1String("PessoaPassageiro_CPFCNPJ"));
    EXPECT_TRUE(verificacao.Ligacao().SomenteLeitura);
    verificacao.VincularNovo(mestre);
    EXPECT_EQ(verificacao.Vinculo(), TVinculoColetor::Digitado);
    EXPECT_EQ(cadastrado(), QStringLiteral("|||"));
    EXPECT_FALSE(verificacao.Ligacao().SomenteLeitura);

    kyforms::Mensagens mensagens;
    const QString jose = SCpfJose + QStringLiteral("|41|JOSÉ DA SILVA|(41) 3333-0001");
    // Typed by hand, a registered CPF makes the registered collector.
    digitar("PessoaPassageiro_NomeAlp", QStringLiteral("FULANO"));
    digitar("PessoaPassageiro_DoctoAlp", Digitos(SCpfJose));
    EXPECT_EQ(verificacao.Vinculo(), TVinculoColetor::Cadastrado);
    EXPECT_EQ(cadastrado(), jose);
    EXPECT_EQ(digitado(), QStringLiteral("||"));

    // A CPF nobody has: back to the typed fields, the document kept there and focused.
    digitar("PessoaPassageiro_CPFCNPJ", Digitos(SCpfLivre));
    EXPECT_EQ(verificacao.Vinculo(), TVinculoColetor::Digitado);
    EXPECT_EQ(foco, TFocoColetor::Documento);
    EXPECT_EQ(cadastrado(), QStringLiteral("|||"));
    EXPECT_EQ(digitado(), SCpfLivre + QStringLiteral("||"));
    EXPECT_TRUE(mensagens.textos.isEmpty()) << "no registration question on a normal voucher";

    // Typed fields again: an unregistered CNPJ stays there, in its mask.
    digitar("PessoaPassageiro_NomeAlp", QStringLiteral("FULANO"));
    digitar("PessoaPassageiro_DoctoAlp", Digitos(SCnpjLivre));
    EXPECT_EQ(digitado(), SCnpjLivre + QStringLiteral("|FULANO|"));
    // An invalid document keeps the former one.
    EXPECT_EQ(Erro([&] { digitar("PessoaPassageiro_DoctoAlp", QStringLiteral("111")); }),
              QStringLiteral("Número de CPF ou CNPJ inválido: 111"));
    EXPECT_EQ(digitado(), SCnpjLivre + QStringLiteral("|FULANO|"));
    // Emptied: the typed name and telephone go with it.
    digitar("PessoaPassageiro_DoctoAlp", QString());
    EXPECT_EQ(digitado(), QStringLiteral("||"));

    // Registered again, a registered CNPJ is taken as the collector of a normal voucher.
    digitar("PessoaPassageiro_DoctoAlp", SCnpjEmpresa);
    EXPECT_EQ(cadastrado(), SCnpjEmpresa + QStringLiteral("|42|EMPRESA CLIENTE LTDA|(41) 3333-0002"));
    // Emptied while registered: the typed fields, with the focus on the name.
    digitar("PessoaPassageiro_CPFCNPJ", QString());
    EXPECT_EQ(verificacao.Vinculo(), TVinculoColetor::Digitado);
    EXPECT_EQ(foco, TFocoColetor::Nome);
    EXPECT_EQ(cadastrado(), QStringLiteral("|||"));

    // Before the post: the typed name is required while typed, the document while registered.
    EXPECT_EQ(Erro([&] { verificacao.VerificarColetor(mestre); }),
              QStringLiteral("O campo 'Nome do Passageiro' não pode ficar em branco."));
    digitar("PessoaPassageiro_NomeAlp", QStringLiteral("FULANO"));
    EXPECT_EQ(Erro([&] { verificacao.VerificarColetor(mestre); }), std::nullopt);
    verificacao.setVinculo(TVinculoColetor::Cadastrado);
    EXPECT_EQ(Erro([&] { verificacao.VerificarColetor(mestre); }),
              QStringLiteral("O campo 'CPF/CNPJ' não pode ficar em branco."));
}

TEST_F(AlpMestreTest, ColetorDeUmaAlpDeIdoso)
{
    mestre.FieldByName("Idoso").setAsInteger(1);
    mestre.FieldByName("PessoaPassageiro_NomeAlp").setAsString(QStringLiteral("DIGITADO"));
    verificacao.VincularNovo(mestre);
    EXPECT_EQ(verificacao.Vinculo(), TVinculoColetor::Cadastrado);
    EXPECT_EQ(digitado(), QStringLiteral("||"));

    const QString jose = SCpfJose + QStringLiteral("|41|JOSÉ DA SILVA|(41) 3333-0001");
    digitar("PessoaPassageiro_CPFCNPJ", SCpfJose);
    EXPECT_EQ(cadastrado(), jose);
    // A CNPJ, registered or not, is no elderly person; the collector stays.
    for (const QString& cnpj : {SCnpjEmpresa, SCnpjLivre}) {
        EXPECT_EQ(Erro([&] { digitar("PessoaPassageiro_CPFCNPJ", cnpj); }),
                  QStringLiteral("É necessário que o idoso seja pessoa física."));
        EXPECT_EQ(cadastrado(), jose);
    }
    // A CPF nobody has asks for the elderly registration, and stays on the registered fields.
    {
        KyMessageResponder respostas{mrNo};
        digitar("PessoaPassageiro_CPFCNPJ", SCpfLivre);
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown().front().text, SPergunta);
        EXPECT_EQ(cadastrado(), QStringLiteral("|||"));
        EXPECT_EQ(verificacao.Vinculo(), TVinculoColetor::Cadastrado);
    }
    {
        KyMessageResponder respostas{mrYes};
        digitar("PessoaPassageiro_CPFCNPJ", SCpfNovo);
        ASSERT_FALSE(cadastros.empty());
        EXPECT_EQ(cadastros.back(), std::pair(TCadastroAlp::Idoso, Digitos(SCpfNovo)));
        EXPECT_EQ(cadastrado(), SCpfNovo + QStringLiteral("|50|NOVA PESSOA|(41) 5555-6666"));
    }
    // Emptied on an elderly voucher: cleared, the edits stay on the registered fields.
    digitar("PessoaPassageiro_CPFCNPJ", QString());
    EXPECT_EQ(verificacao.Vinculo(), TVinculoColetor::Cadastrado);
    EXPECT_EQ(cadastrado(), QStringLiteral("|||"));
}

TEST_F(AlpMestreTest, IdadeMinimaDoIdosoSoPeloBotaoDeBusca)
{
    mestre.FieldByName("Idoso").setAsInteger(1);
    verificacao.VincularNovo(mestre);
    const auto pessoa = [](int id, const char* nome, const QString& cpf, const QString& cnpj = QString()) {
        TPessoa p;
        p.Id = id;
        p.Nome = QString::fromUtf8(nome);
        p.CPF = cpf;
        p.CNPJ = cnpj;
        p.Telefone = QStringLiteral("(41) 3333-000") + QString::number(id - 40);
        return p;
    };
    struct Caso {
        const char* nome;
        TPessoa escolhida;
        const char* idadeIdosa;
        QString erro;
    };
    const Caso casos[] = {
        {"homem a um dia dos 60", pessoa(44, "PEDRO ALVES", SCpfPedro), "60",
         QStringLiteral("A idade minima para se cadastrar um idoso é de 60 anos")},
        {"homem de mais de 60", pessoa(41, "JOSÉ DA SILVA", SCpfJose), "60", {}},
        {"mulher de 60 hoje", pessoa(45, "MARIA LIMA", SCpfMaria), "60", {}},
        {"mulher abaixo do parâmetro dela", pessoa(45, "MARIA LIMA", SCpfMaria), "62",
         QStringLiteral("A idade minima para se cadastrar uma idosa é de 62 anos")},
        {"pessoa jurídica", pessoa(42, "EMPRESA CLIENTE LTDA", QString(), SCnpjEmpresa), "60",
         QStringLiteral("É necessário que o idoso seja pessoa física.")},
    };
    for (const Caso& c : casos) {
        exec({QStringLiteral("UPDATE Parametro SET Valor = '%1' WHERE Nome = 'IdadeIdosa'")
                  .arg(QLatin1String(c.idadeIdosa))});
        mestre.FieldByName("PessoaPassageiro_NomeAlp").setAsString(QStringLiteral("DIGITADO"));
        EXPECT_EQ(Erro([&] { verificacao.ColetorEscolhido(mestre, c.escolhida); }).value_or(QString()), c.erro)
            << c.nome;
        EXPECT_EQ(verificacao.Vinculo(), TVinculoColetor::Cadastrado) << c.nome;
        EXPECT_EQ(digitado(), QStringLiteral("||")) << c.nome;
        // Refused, the collector is cleared again.
        EXPECT_EQ(campo("PessoaPassageiro_Id"), c.erro.isEmpty() ? QString::number(c.escolhida.Id) : QString())
            << c.nome;
    }
    // A man without a birth date shows no age to check: refused as one below the minimum.
    exec({QStringLiteral("UPDATE PessoaFisica SET DataNascimento = NULL WHERE Pessoa_Id = 41")});
    EXPECT_EQ(
        Erro([&] { verificacao.ColetorEscolhido(mestre, pessoa(41, "JOSÉ DA SILVA", SCpfJose)); }).value_or(QString()),
        QStringLiteral("A idade minima para se cadastrar um idoso é de 60 anos"));
    EXPECT_EQ(campo("PessoaPassageiro_Id"), QString());
    // Typed by CPF, the same man is taken: typed documents are not age-checked.
    digitar("PessoaPassageiro_CPFCNPJ", SCpfPedro);
    EXPECT_EQ(cadastrado(), SCpfPedro + QStringLiteral("|44|PEDRO ALVES|(41) 3333-0004"));
}

} // namespace
} // namespace alpDialogos

// The parameter registry over the real tables: the save checks in their order, the names refused,
// a classification in use, the section list (a parameter limited to a section, "UF" twice, a
// delete with its list), and a secret value kept out of the grids and of the audit.

#include "KyDBCtrls.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "ParametroValor.h"
#include "SecoesLote.h"
#include "uCadParametro.h"
#include "uCadParemetroClassificacao.h"
#include "uPaginaSecoesParametro.h"
#include "uParametro.h"

#include "cadastros_apoio.h"

namespace parametrosTestes {

using namespace cadastros;

class Parametros : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dm();
        KyTestDb::instance().reset();
        Secoes();
        Sql({QStringLiteral("INSERT INTO ParametroClassificacao (Id, Descricao, DisponivelUsuario) VALUES"
                            " (9201, 'ZZ Vendas', 1), (9202, 'ZZ Interna', 0)"),
             QStringLiteral("INSERT INTO ParametroTipo (Id, Descricao) VALUES (0, 'Texto'), (11, 'Seccionamentos')"),
             QStringLiteral(
                 "INSERT INTO Parametro (Id, Nome, Valor, Descricao, ParametroClassificacao_ID, ParametroTipo_ID,"
                 " DisponivelUsuario, AceitaLista, Secreto) VALUES"
                 " (9301, 'zzLimite', '10', 'Limite', 9201, 0, 1, 0, 0),"
                 " (9302, 'zzChave', 'segredo-1', 'Chave da API', 9201, 0, 0, 0, 1)")});
    }
    void TearDown() override { LiberarForms(); }
};

TEST_F(Parametros, SalvarVerificaOsCamposNaOrdemENomeValido)
{
    TFCadParametro* form = ExibirCadParametro();
    TKyZDataSet* ds = form->dsMestre;
    ds->Append();
    // A name and nothing else: only the value is asked for, and the record stays being inserted.
    ds->FieldByName(QStringLiteral("Nome")).setText(QStringLiteral("zzNovo"));
    QStringList vistas;
    KyMessageResponder respostas([&](KyMessage& m) {
        vistas << m.text;
        return int(mrOk);
    });
    EXPECT_EQ(Erro([&] { ds->Post(); }), QStringLiteral("(abort)"));
    EXPECT_EQ(vistas, QStringList{QStringLiteral("Por favor, antes de Salvar preencha o Valor")});
    EXPECT_EQ(ds->State(), TDataSetState::dsInsert);

    struct Passo {
        const char* campo;
        const char* valor;
        const char* mensagem;
    };
    for (const Passo& p :
         {Passo{"Valor", "5", "Por favor, antes de Salvar preencha a Descrição"},
          Passo{"Descricao", "Novo", "Por favor, antes de Salvar o Cadastro Realize a Classificação do Parâmetro"},
          Passo{"ParametroClassificacao_ID", "9201",
                "Por favor, antes de Salvar o Cadastro escolha o Tipo do Parâmetro"}}) {
        ds->FieldByName(QString::fromLatin1(p.campo)).setText(QString::fromUtf8(p.valor));
        vistas.clear();
        EXPECT_EQ(Erro([&] { ds->Post(); }), QStringLiteral("(abort)")) << p.campo;
        EXPECT_EQ(vistas, QStringList{QString::fromUtf8(p.mensagem)}) << p.campo;
    }
    ds->FieldByName(QStringLiteral("ParametroTipo_ID")).setAsInteger(0);
    // The flags stay empty until set: the dataset layer asks for them after the screen's checks.
    EXPECT_TRUE(Erro([&] { ds->Post(); }).value_or(QString()).startsWith(QStringLiteral("O campo")));
    ds->FieldByName(QStringLiteral("DisponivelUsuario")).setAsInteger(0);
    ds->FieldByName(QStringLiteral("AceitaLista")).setAsInteger(0);
    ds->Post();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Parametro WHERE Nome = 'zzNovo'")), 1);

    // Names: blanks around are trimmed; a blank inside, a hyphen or a leading digit is refused.
    ds->Edit();
    struct Nome {
        const char* digitado;
        const char* guardado;
    };
    for (const Nome& n : {Nome{"  zzAparado ", "zzAparado"}, Nome{"zz Meio", nullptr}, Nome{"zz-Hifen", nullptr},
                          Nome{"9zz", nullptr}, Nome{"_zz_9", "_zz_9"}}) {
        const auto erro = Erro([&] { ds->FieldByName(QStringLiteral("Nome")).setText(QString::fromUtf8(n.digitado)); });
        if (n.guardado) {
            EXPECT_FALSE(erro.has_value()) << n.digitado;
            EXPECT_EQ(ds->FieldByName(QStringLiteral("Nome")).AsString(), QString::fromUtf8(n.guardado));
        } else {
            EXPECT_EQ(erro, QStringLiteral("Valor inválido no campo 'Nome'")) << n.digitado;
        }
    }
    ds->Cancel();
    // A second row of one name is refused by the schema: the reader would never see it.
    EXPECT_TRUE(Erro([] {
                    Sql({QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('zzLimite', 'outro')")});
                }).has_value());
}

TEST_F(Parametros, ClassificacaoEmUsoNaoEExcluida)
{
    EXPECT_EQ(
        Erro([] { VerificarClassificacaoEmUso(Dm().Connection, 9201); }),
        QStringLiteral("Atenção! Essa classificação está no cadastro de parâmetros. Verificar e desvincular antes "
                       "de continuar a exclusão"));
    TFCadParemetroClassificacao* form = ExibirCadParemetroClassificacao();
    form->Filtrar(form->dsMestre, QStringLiteral("ParametroClassificacao.Id IN (9201, 9202)"));
    ASSERT_EQ(form->dsMestre->RecordCount(), 2);
    ASSERT_TRUE(form->dsMestre->Locate(QStringLiteral("Id"), 9201));
    EXPECT_TRUE(Erro([&] { form->dsMestre->Delete(); }).has_value());
    ASSERT_TRUE(form->dsMestre->Locate(QStringLiteral("Id"), 9202));
    form->dsMestre->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ParametroClassificacao WHERE Id IN (9201, 9202)")), 1);
    // A new one starts released to users.
    form->dsMestre->Append();
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("DisponivelUsuario")).AsInteger(), 1);
    form->dsMestre->Cancel();
}

TEST_F(Parametros, ListaDeSecoesLimitaOParametroEUFNaoRepete)
{
    TParametro leitor(&Dm().Connection);
    EXPECT_EQ(leitor.AsString(QStringLiteral("zzLimite"), QStringLiteral("0101")), QStringLiteral("10"));
    EXPECT_EQ(leitor.AsString(QStringLiteral("zzLimite"), QStringLiteral("0201")), QStringLiteral("10"));

    // One section listed: the value reads there, and empty in every other section.
    Sql({QStringLiteral("INSERT INTO ParametroSeccionamento (Parametro_Id, Seccionamento_Id) VALUES (9301, 9102)")});
    EXPECT_EQ(leitor.AsString(QStringLiteral("zzLimite"), QStringLiteral("0102")), QStringLiteral("10"));
    EXPECT_EQ(leitor.AsString(QStringLiteral("zzLimite"), QStringLiteral("0201")), QString());

    // "UF" adds the state's missing sections (with their audit rows), and nothing the second time.
    const TResultadoSecoes primeira =
        AdicionarSecoes(Dm().Connection, ListaSecoesParametro(), 9301, TFiltroSeccionamentos::DaUF(9101));
    EXPECT_EQ(primeira.Selecionadas, 4);
    EXPECT_EQ(primeira.Incluidas, 3);
    EXPECT_EQ(
        AdicionarSecoes(Dm().Connection, ListaSecoesParametro(), 9301, TFiltroSeccionamentos::DaUF(9101)).Incluidas, 0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT GROUP_CONCAT(s.Codigo ORDER BY s.Codigo) FROM ParametroSeccionamento ps"
                                   " JOIN Seccionamento s ON s.Id = ps.Seccionamento_Id WHERE ps.Parametro_Id = 9301")),
              QStringLiteral("0101,0102,0103,0104"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT GROUP_CONCAT(Valor ORDER BY Valor) FROM Historico.Historico"
                                   " WHERE Entidade = 'ParametroSeccionamento' AND Operacao = 'Inclusao'"
                                   " AND Atributo = 'Seccionamento_Id'")),
              QStringLiteral("9101,9103,9104"));

    // A progress that stops half-way leaves the list as it was.
    Sql({QStringLiteral("DELETE FROM ParametroSeccionamento WHERE Parametro_Id = 9301")});
    EXPECT_TRUE(Erro([] {
                    AdicionarSecoes(Dm().Connection, ListaSecoesParametro(), 9301, TFiltroSeccionamentos::DaUF(9101),
                                    [](int, int) { throw EAbort(); });
                }).has_value());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ParametroSeccionamento WHERE Parametro_Id = 9301")), 0);
}

TEST_F(Parametros, ExcluirLevaAListaNaMesmaTransacao)
{
    Sql({QStringLiteral(
        "INSERT INTO ParametroSeccionamento (Parametro_Id, Seccionamento_Id) VALUES (9301, 9101), (9301, 9102)")});
    TFCadParametro* form = ExibirCadParametro();
    form->Filtrar(form->dsMestre, QStringLiteral("Parametro.Id = 9301"));
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);

    // A delete the database refuses leaves the list too: the parameter keeps its sections.
    Sql({QStringLiteral("CREATE OR REPLACE TRIGGER qbx.TRG_Teste_Parametro BEFORE DELETE ON qbx.Parametro FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'")});
    EXPECT_TRUE(Erro([&] { form->dsMestre->Delete(); }).has_value());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ParametroSeccionamento WHERE Parametro_Id = 9301")), 2);
    Sql({QStringLiteral("DROP TRIGGER qbx.TRG_Teste_Parametro")});

    form->Filtrar(form->dsMestre, QStringLiteral("Parametro.Id = 9301"));
    form->dsMestre->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Parametro WHERE Id = 9301")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ParametroSeccionamento WHERE Parametro_Id = 9301")), 0);
}

TEST_F(Parametros, SegredoMascaradoNaGradeENaAuditoria)
{
    TFCadParametro* form = ExibirCadParametro();
    form->Filtrar(form->dsMestre, QStringLiteral("Parametro.Nome LIKE 'zz%'"));
    TKyZDataSet* ds = form->dsMestre;
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 9302));
    Field& valor = ds->FieldByName(QStringLiteral("Valor"));
    EXPECT_EQ(valor.DisplayText(), QString::fromLatin1(MascaraSegredo));
    EXPECT_EQ(valor.Text(), QString::fromLatin1(MascaraSegredo));

    // The mask typed back changes nothing; typing replaces the value, and the audit keeps a marker.
    ds->Edit();
    valor.setText(QString::fromLatin1(MascaraSegredo));
    EXPECT_EQ(valor.AsString(), QStringLiteral("segredo-1"));
    valor.setText(QStringLiteral("segredo-2"));
    ds->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT Valor FROM Parametro WHERE Id = 9302")), QStringLiteral("segredo-2"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT GROUP_CONCAT(Valor) FROM Historico.Historico WHERE Entidade = 'Parametro'"
                                   " AND Chave = 9302 AND Atributo = 'Valor'")),
              QString::fromUtf8(MarcaSegredoAuditoria));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Valor LIKE '%segredo%'")), 0);

    // An ordinary parameter shows and audits its value.
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 9301));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Valor")).DisplayText(), QStringLiteral("10"));
}

} // namespace parametrosTestes

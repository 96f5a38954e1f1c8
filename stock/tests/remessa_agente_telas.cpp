// The agent shipment screens offscreen: a shipment of each kind written, refused by availability
// and confirmed through the screen; a user kept to his own stock (his shipments only, his origin
// locked); a typed agency outside the user's sectors; both automatic fills.

#include "KyDBCtrls.h"
#include "KyRadioDlg.h"
#include "uMsgDadosDlg.h"
#include "uRemessaEstoqueAgente.h"

#include "estoque_apoio.h"

#include <QRadioButton>

namespace estoqueTeste {
namespace {

// The agency 0002 holds BPR 201-300 of its own, 1-100 with agent UM and 101-150 with DOIS; the
// user 1 is agent UM.
class TelaRemessaAgente : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        // The sections' look-up reads their place.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (90, 'ZZTERRA', 'ZT')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (90, 'ZZ REGIAO')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (90, 90, 90)"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (90, 'ZT', 'ZZ', 90, 90)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (90, 'ZZ CIDADE', 90)"),
            QStringLiteral("UPDATE Seccionamento SET Localidade_Id = 90"),
            QStringLiteral("INSERT INTO SeccionamentoSituacao (Seccionamento_Id, Situacao) SELECT Id, 'Normal'"
                           " FROM Seccionamento"),
            QStringLiteral("UPDATE Usuarios SET Pessoa_Id_Funcionario = 31 WHERE IdUser = 1"),
            QStringLiteral("UPDATE PessoaFuncionario SET Ativo = 1"),
            QStringLiteral("UPDATE Pessoa SET eFuncionario = 1 WHERE Id IN (31, 32)"),
        });
        kyforms::Direito("actNaoRestringirUsuario", true);
        Numeros(kBPR, 201, 300);
        Numeros(kBPR, 1, 100, kAgencia, QStringLiteral("Pessoa_Id_Funcionario = 31"));
        Numeros(kBPR, 101, 150, kAgencia, QStringLiteral("Pessoa_Id_Funcionario = 32"));
    }

    static std::optional<QString> Item(TFBaseRemessaEstoqueAgente* f, int inicial, int final)
    {
        TKyZDataSet& i = *f->dsItem;
        const auto erro = Erro([&] {
            i.Append();
            i.FieldByName("Produto_Codigo").setText(QStringLiteral("BPR"));
            i.FieldByName("NumeroInicial").setAsInteger(inicial);
            i.FieldByName("NumeroFinal").setAsInteger(final);
            i.Post();
        });
        if (i.IsEditing())
            i.Cancel();
        return erro;
    }

    // The header's fields typed in order, then posted; the first error.
    static std::optional<QString> Cabecalho(TFBaseRemessaEstoqueAgente* f,
                                            std::initializer_list<std::pair<const char*, const char*>> Campos)
    {
        TKyZDataSet& m = *f->dsMestre;
        const auto erro = Erro([&] {
            m.Append();
            for (const auto& [campo, valor] : Campos)
                m.FieldByName(QLatin1String(campo)).setText(QString::fromUtf8(valor));
            m.Post();
        });
        if (m.IsEditing())
            m.Cancel();
        return erro;
    }

    // Confirms the shown shipment answering Yes; the error list's text and rows when one is awaited.
    static QString Confirmar(TFBaseRemessaEstoqueAgente* f, bool Lista = false)
    {
        kyforms::Mensagens m(mrYes);
        QString lista;
        if (Lista)
            QuandoAberto<TFMsgDadosDlg>([&lista](TFMsgDadosDlg* d) {
                lista = d->Msg() + QLatin1Char(' ')
                        + Linhas(*d->DataSource->DataSet(), {"NumeroInicial", "NumeroFinal", "QtdDisponivel"});
                d->btnOk->click();
            });
        if (const auto e = Erro([f] { f->mniConfirmarClick(); }))
            return *e;
        return lista.isEmpty() ? f->dsMestre->FieldByName("Confirmada").DisplayText() : lista;
    }

    static QString Estado(long long Inicial, long long Final)
    {
        return Lista(QStringLiteral("SELECT CONCAT(IFNULL(Pessoa_Id_Funcionario, 'ag'), '/', EmTransito, ':',"
                                    " MIN(Numero), '-', MAX(Numero)) FROM ProdutoIndividual WHERE Produto_Id = 1"
                                    " AND Numero BETWEEN %1 AND %2 GROUP BY Pessoa_Id_Funcionario, EmTransito"
                                    " ORDER BY MIN(Numero)")
                         .arg(Inicial)
                         .arg(Final));
    }
};

// Each kind written through its screen: its header rules, a range the origin does not hold
// listed with the available count, then the range it holds confirmed into transit.
TEST_F(TelaRemessaAgente, CadaTipoPelaTela)
{
    struct Caso {
        std::function<TFBaseRemessaEstoqueAgente*()> Abrir;
        std::initializer_list<std::pair<const char*, const char*>> Campos;
        int Alheio, Proprio;
        const char* Transito;
    } casos[] = {
        {[] { return AbrirRemessaEstoqueAgenciaAgente(); },
         {{"AgenteDestino_Codigo", "000032"}},
         1,
         201,
         "ag/1:201-250"},
        {[] { return AbrirRemessaEstoqueAgenteAgente(); }, {{"AgenteDestino_Codigo", "000032"}}, 101, 1, "31/1:1-50"},
        {[] { return AbrirRemessaEstoqueAgenteAgencia(); }, {}, 201, 51, "31/1:51-100"},
    };
    for (const Caso& c : casos) {
        KyExecSQL(C(), QStringLiteral("UPDATE ProdutoIndividual SET EmTransito = 0"));
        TFBaseRemessaEstoqueAgente* f = c.Abrir();
        SCOPED_TRACE(f->windowTitle().toStdString());
        ASSERT_EQ(Cabecalho(f, c.Campos), std::nullopt);
        TKyZDataSet& m = *f->dsMestre;
        EXPECT_EQ(m.FieldByName("Agencia_Nome").AsString(), QStringLiteral("MATRIZ")) << "the session's section";
        if (f->edtAgenteOrigem_Codigo) {
            EXPECT_EQ(m.FieldByName("AgenteOrigem_Nome").AsString(), QStringLiteral("UM")) << "the user's employee";
        }
        m.Edit();
        m.FieldByName("Agencia_Codigo").setText(QStringLiteral("2"));
        m.Post();
        f->Assistente->setActivePage(f->pagItem);
        ASSERT_EQ(Item(f, c.Alheio, c.Alheio + 49), std::nullopt);
        f->Assistente->setActivePage(f->pagMestre);
        EXPECT_EQ(Erro([f] { f->mniImprimirClick(); }), QStringLiteral("Este registro não foi confirmado."));
        EXPECT_EQ(
            Confirmar(f, true),
            QStringLiteral("Intervalo não disponível para esta operação. %1/%2/0").arg(c.Alheio).arg(c.Alheio + 49));
        Exec(QStringLiteral("UPDATE RemessaEstoqueAgenteItem SET NumeroInicial = :I, NumeroFinal = :F"),
             {{"I", c.Proprio}, {"F", c.Proprio + 49}});
        EXPECT_EQ(Confirmar(f), QStringLiteral("Sim"));
        EXPECT_EQ(Estado(c.Proprio, c.Proprio + 49), QString::fromLatin1(c.Transito));
        EXPECT_EQ(Erro([&] { m.Edit(); }), QStringLiteral("Este registro já foi confirmado."));
        f->Assistente->setActivePage(f->pagItem);
        EXPECT_EQ(Item(f, 300, 300), QStringLiteral("Este registro já foi confirmado."));
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RemessaEstoqueAgente WHERE Tipo = :T"),
                         {{"T", m.FieldByName("Tipo").AsString()}}),
                  1);
        f->close();
        kyforms::LiberarForms();
    }
}

// The agent to agent header refuses the same agent twice and an inactive destination.
TEST_F(TelaRemessaAgente, AgentesDoCabecalho)
{
    TFRemessaEstoqueAgenteAgente* f = AbrirRemessaEstoqueAgenteAgente();
    EXPECT_EQ(Cabecalho(f, {{"AgenteDestino_Codigo", "000031"}}),
              QStringLiteral("'Agente origem' e 'Agente destino' não podem ser iguais."));
    Exec(QStringLiteral("UPDATE PessoaFuncionario SET Ativo = 0 WHERE Pessoa_Id = 32"));
    EXPECT_EQ(Cabecalho(f, {{"AgenteDestino_Codigo", "000032"}}),
              QStringLiteral("Funcionário não cadastrado ou indisponível: 000032"));
}

// Without "Não restringir usuário" the agent sending forms list only the user's own shipments and
// lock the origin to him; the typed agency is kept to his sectors as its search is.
TEST_F(TelaRemessaAgente, UsuarioRestrito)
{
    Exec(QStringLiteral("INSERT INTO RemessaEstoqueAgente (Id, Tipo, Seccionamento_Id, Pessoa_Id_AgenteOrigem,"
                        " DataRemessa, HoraRemessa) VALUES (1, 'Devolução', 2, 31, '2030-02-01', '09:00:00'),"
                        " (2, 'Devolução', 2, 32, '2030-02-01', '09:00:00')"));
    kyforms::Direito("actNaoRestringirUsuario", false);
    TFRemessaEstoqueAgenteAgencia* f = AbrirRemessaEstoqueAgenteAgencia();
    EXPECT_TRUE(f->Restrito());
    EXPECT_TRUE(f->edtAgenteOrigem_Codigo->ReadOnly());
    EXPECT_FALSE(f->edtAgenteOrigem_Codigo->ButtonVisible());
    f->mniMostrarTodosRegistrosClick();
    EXPECT_EQ(Linhas(*f->dsMestre, {"Id", "AgenteOrigem_Nome"}), QStringLiteral("1/UM"));
    {
        kyforms::Mensagens m;
        AbrirRemessaEstoqueAgenteAgencia(2);
        EXPECT_EQ(m.textos, QStringList{QStringLiteral("Nenhum registro encontrado.")})
            << "another agent's shipment is outside the screen's filter";
    }

    // Out of the sectors: only the session's section is the user's.
    kyforms::Direito("actNaoRestringirSetor", false);
    EXPECT_EQ(Cabecalho(f, {{"Agencia_Codigo", "2"}}), QStringLiteral("Agência não cadastrada ou indisponível: 0002"));
    kyforms::Direito("actNaoRestringirUsuario", true);
    TFRemessaEstoqueAgenciaAgente* livre = AbrirRemessaEstoqueAgenciaAgente();
    EXPECT_EQ(Cabecalho(livre, {{"Agencia_Codigo", "2"}, {"AgenteDestino_Codigo", "000032"}}), std::nullopt);
}

// Agent to agent takes the origin agent's free numbers as ranges; agent to agency "Todos do
// agente" takes them all; finding nothing keeps the items.
TEST_F(TelaRemessaAgente, Automatico)
{
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET EmTransito = 1 WHERE Numero BETWEEN 11 AND 14"));
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Utilizado = 1 WHERE Numero BETWEEN 16 AND 100"));
    TFRemessaEstoqueAgenteAgente* f = AbrirRemessaEstoqueAgenteAgente();
    ASSERT_EQ(Cabecalho(f, {{"Agencia_Codigo", "2"}, {"AgenteDestino_Codigo", "000032"}}), std::nullopt);
    f->Assistente->setActivePage(f->pagItem);
    f->navItemAutomaticoClick();
    EXPECT_EQ(Linhas(*f->dsItem, {"Produto_Codigo", "NumeroInicial", "NumeroFinal"}),
              QStringLiteral("BPR/1/10|BPR/15/15"));

    TFRemessaEstoqueAgenteAgencia* d = AbrirRemessaEstoqueAgenteAgencia();
    ASSERT_EQ(Cabecalho(d, {{"Agencia_Codigo", "2"}}), std::nullopt);
    d->Assistente->setActivePage(d->pagItem);
    QuandoAberto<QDialog>([](QDialog* w) {
        const auto botoes = w->findChildren<QRadioButton*>();
        ASSERT_EQ(botoes.size(), 3);
        botoes[2]->setChecked(true);
        w->accept();
    });
    d->navItemAutomaticoClick();
    EXPECT_EQ(Linhas(*d->dsItem, {"NumeroInicial", "NumeroFinal"}), QStringLiteral("1/10|15/100"));

    // Nothing free left at agent UM: the items stay.
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Utilizado = 1 WHERE Numero <= 15"));
    EXPECT_EQ(Erro([f] { f->navItemAutomaticoClick(); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(Linhas(*f->dsItem, {"NumeroInicial", "NumeroFinal"}), QStringLiteral("1/10|15/15"));
}

} // namespace
} // namespace estoqueTeste

// The resources of a line: the rule a resource passes before it is written (the journey sold as
// itself, a duplicate in either direction), the bulk changes, each all rows or none, and the
// resource page of the line registry with its dialog, its bulk buttons and the password.

#include "KyDBGrid.h"
#include "LinhaRecursos.h"
#include "uLinhaRecursoDlg.h"

#include "linhas_extras_apoio.h"

namespace linhasRecursos {

using namespace linhas;

class Recursos : public LinhaExtras {
protected:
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
    KyTestDb::instance().exec(
        {QStringLiteral("CREATE TRIGGER TR_Teste_LinhaRecurso BEFORE UPDATE ON LinhaRecurso FOR EACH ROW"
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

// The page: the line's resources with their computed texts; the bulk buttons change every row of
// the line after the password, and never open the resource dialog.
TEST_F(Recursos, PaginaAlteraTodosDepoisDaSenha)
{
    const int a = Recurso(9401, 9406, 9402, 9405, kLinha, "Cheia", 0);
    const int b = Recurso(9401, 9404, 9402, 9403, kLinha, "Cheia", 0);
    const int outra = Recurso(9402, 9403, 9401, 9404, kLinhaEstadual, "Cheia", 0);
    TFCadLinha* form = Abrir();
    form->Assistente->setActivePage(form->pagRecurso);
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    TKyZDataSet* r = form->dsRecurso;
    ASSERT_EQ(r->RecordCount(), 2);
    r->First();
    EXPECT_EQ(r->FieldByName("OrigemDestino").AsString(), QStringLiteral("ZZ UM x ZZ QUATRO"));
    EXPECT_EQ(r->FieldByName("EmbarqueCodigoNome").AsString(), QStringLiteral("9402 - ZZ DOIS"));
    EXPECT_EQ(r->FieldByName("Ativo").DisplayText(), QStringLiteral("Não"));
    EXPECT_NE(form->cxGridRecurso->FindColumn(QStringLiteral("OrigemCodigoNome")), nullptr);

    {
        Janelas j([](QWidget* w) { ResponderSenha(w, false); });
        form->navRecursoAtivar->Click();
        EXPECT_EQ(j.titulos, QStringList{QStringLiteral("Segurança do sistema")});
    }
    EXPECT_EQ(Estado({a, b, outra}), QStringLiteral("Cheia/0 Cheia/0 Cheia/0"));
    {
        Janelas j([](QWidget* w) { ResponderSenha(w); });
        form->navRecursoAtivar->Click();
        EXPECT_EQ(j.titulos, QStringList{QStringLiteral("Segurança do sistema")});
    }
    EXPECT_EQ(Estado({a, b, outra}), QStringLiteral("Cheia/1 Cheia/1 Cheia/0"));
    EXPECT_EQ(r->FieldByName("Ativo").AsInteger(), 1);
    EXPECT_EQ(r->Tag, 0);

    // The fare type chosen first; cancelled there, no password is asked.
    {
        QString opcoes;
        Janelas j([&opcoes](QWidget* w) { ResponderEscolha(w, -1, &opcoes); });
        form->navRecursoTipoTarifa->Click();
        EXPECT_EQ(j.titulos, QStringList{QStringLiteral("Tipo de tarifa")});
        EXPECT_EQ(opcoes, QStringLiteral("*1"));
    }
    {
        Janelas j([](QWidget* w) {
            if (!ResponderSenha(w))
                ResponderEscolha(w, 1);
        });
        form->navRecursoTipoTarifa->Click();
        EXPECT_EQ(j.titulos, (QStringList{QStringLiteral("Tipo de tarifa"), QStringLiteral("Segurança do sistema")}));
    }
    EXPECT_EQ(Estado({a, b, outra}), QStringLiteral("Líquida/1 Líquida/1 Cheia/0"));

    form->Assistente->setActivePage(form->pagMestre);
    EXPECT_FALSE(form->windowState() & Qt::WindowMaximized);
}

// "Novo" opens the dialog on a row of the line; the dialog's OK posts through the page's checks, so a
// duplicate in the other direction or a journey sold as itself keeps the dialog open.
TEST_F(Recursos, NovoPeloDialogoComAsRecusas)
{
    Recurso(9406, 9401, 9405, 9402);
    TFCadLinha* form = Abrir();
    form->Assistente->setActivePage(form->pagRecurso);
    Mensagens m;
    struct Tentativa {
        int origem, destino, embarque, desembarque;
    };
    const std::vector<Tentativa> tentativas = {
        {9401, 9406, 9402, 9405}, {9402, 9403, 9402, 9403}, {9401, 9406, 9403, 9405}};
    QStringList linhasDoDialogo;
    std::size_t vez = 0;
    Janelas j([&](QWidget* w) {
        auto* dlg = qobject_cast<TFLinhaRecursoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        TKyZDataSet* ds = dlg->DataSet();
        linhasDoDialogo << ds->FieldByName("Linha_Codigo").AsString() + QStringLiteral(" ")
                               + ds->FieldByName("Linha_Descricao").AsString();
        for (; vez < tentativas.size(); ++vez) {
            const Tentativa& t = tentativas[vez];
            for (const auto& [papel, secao] : {std::pair{"Origem", t.origem},
                                               {"Destino", t.destino},
                                               {"Embarque", t.embarque},
                                               {"Desembarque", t.desembarque}})
                ds->FieldByName(QString::fromLatin1(papel) + QStringLiteral("_Codigo"))
                    .setAsString(QString::number(secao));
            dlg->setModalResult(mrOk);
            Processar();
            if (!dlg->isVisible())
                break;
        }
    });
    form->dsRecurso->Append();
    EXPECT_EQ(linhasDoDialogo, QStringList{QStringLiteral("94001 ZZ UM x ZZ SEIS")});
    EXPECT_EQ(m.erros, (QStringList{QStringLiteral("Registro duplicado."),
                                    QStringLiteral("Itinerários inválidos para recurso.")}));
    EXPECT_EQ(Lista(QStringLiteral(
                  "SELECT CONCAT(Seccionamento_Id_Embarque, '-', Seccionamento_Id_Desembarque, '/', TipoTarifa,"
                  " '/', Ativo) FROM LinhaRecurso WHERE Linha_Id = 9401 ORDER BY Id")),
              QStringLiteral("9405-9402/Cheia/1|9403-9405/Cheia/1"));
}

} // namespace linhasRecursos

// The line registry's pages of toll points, special itineraries and simultaneous use offscreen on
// the real tables: the plazas following their toll point, the special itineraries' refusals and
// their log rows written only with the post that commits, the page kept for its right, and the
// simultaneous-use lines typed by code.

#include "KyDBGrid.h"
#include "KyFormTest.h"

#include "linhas_extras_apoio.h"

namespace linhasPaginas {

using namespace linhas;

class Paginas : public LinhaExtras {
protected:
    static QString Logs()
    {
        return Lista(
            QStringLiteral("SELECT CONCAT(Sistema, ' / ', Operacao, ' / ', Texto, ' / ', Mensagem, ' / ', Atualizado)"
                           " FROM LogSistema WHERE Usuario_Id = 9401 ORDER BY Id"));
    }

    // A special itinerary typed into the page and posted: the error, or none.
    static std::optional<QString> Especial(TKyZDataSet* ds, const char* inicial, const char* final)
    {
        return Erro([&] {
            ds->Append();
            if (inicial)
                ds->FieldByName("SeccInicial_Codigo").setText(QString::fromLatin1(inicial));
            if (final)
                ds->FieldByName("SeccFinal_Codigo").setText(QString::fromLatin1(final));
            ds->Post();
        });
    }
};

// The toll points in their order along the line (not the order they were stored), each showing its
// own plazas; a plaza picked in the search is a new row; a toll point deleted takes its plazas.
TEST_F(Paginas, PracasSeguemOPontoDePedagio)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO PracaPedagio (Id, Descricao, Ativo) VALUES (9401, 'ZZ PRACA A', 1),"
                       " (9402, 'ZZ PRACA B', 1)"),
        QStringLiteral("INSERT INTO LinhaPracaPedagio (Id, Linha_Id, Seccionamento_Id) VALUES (9411, 9401, 9405),"
                       " (9412, 9401, 9402)"),
        QStringLiteral("INSERT INTO LinhaPracaPedagioItem (LinhaPracaPedagio_Id, PracaPedagio_Id) VALUES (9412, 9401)"),
    });
    TFCadLinha* form = Abrir();
    form->Assistente->setActivePage(form->pagPracaPedagio);
    TKyZDataSet* pontos = form->dsPracaPedagio;
    TKyZDataSet* pracas = form->dsPracaPedagioItem;
    EXPECT_EQ(pontos->RecordCount(), 2);
    pontos->First();
    EXPECT_EQ(pontos->FieldByName("Seccionamento_Nome").AsString(), QStringLiteral("ZZ DOIS"));
    EXPECT_EQ(pracas->RecordCount(), 1);
    EXPECT_EQ(pracas->FieldByName("PracaPedagio_Descricao").AsString(), QStringLiteral("ZZ PRACA A"));
    pontos->Next();
    EXPECT_EQ(pontos->FieldByName("Seccionamento_Codigo").AsString(), QStringLiteral("9405"));
    EXPECT_TRUE(pracas->Active());
    EXPECT_EQ(pracas->RecordCount(), 0);

    form->grdPracaPedagio->setSelectedIndex(
        form->grdPracaPedagio->FindColumn(QStringLiteral("PracaPedagio_Id"))->Index());
    kyforms::EscolherNaBusca(QStringLiteral("ZZ PRACA B"));
    form->grdPracaPedagio->OnEditButtonClick(*form->grdPracaPedagio);
    EXPECT_EQ(pracas->State(), TDataSetState::dsInsert);
    pracas->Post();
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(LinhaPracaPedagio_Id, '/', PracaPedagio_Id) FROM LinhaPracaPedagioItem"
                             " WHERE LinhaPracaPedagio_Id IN (9411, 9412) ORDER BY Id")),
        QStringLiteral("9412/9401|9411/9402"));

    pontos->First();
    pontos->Delete();
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(LinhaPracaPedagio_Id, '/', PracaPedagio_Id) FROM LinhaPracaPedagioItem"
                             " WHERE LinhaPracaPedagio_Id IN (9411, 9412)")),
        QStringLiteral("9411/9402"));
    EXPECT_EQ(pracas->FieldByName("PracaPedagio_Descricao").AsString(), QStringLiteral("ZZ PRACA B"));
}

// The refusals in their order; a pair the line already has is refused, the row itself is saved
// again, and only agencies are typed.
TEST_F(Paginas, ItinerarioEspecialRecusas)
{
    TFCadLinha* form = Abrir();
    ASSERT_TRUE(form->pagItinerarioEspecial->isPageVisible());
    form->Assistente->setActivePage(form->pagItinerarioEspecial);
    TKyZDataSet* ds = form->cdsItinerarioEspecial;
    EXPECT_EQ(Especial(ds, "9401", "9404"), std::nullopt);
    ds->Cancel();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LinhaItinerarioMonitriip WHERE Linha_Id = 9401"
                                    " AND Usuario_Id = 9401 AND Ativa = 1")),
              1);
    struct Caso {
        const char* inicial;
        const char* final;
        const char* erro;
    };
    for (const Caso& c : {Caso{nullptr, nullptr, "O seccionamento inicial deve ser informado."},
                          Caso{"9401", nullptr, "O seccionamento final deve ser informado."},
                          Caso{"9404", "9404", "O seccionamento inicial não pode ser igual ao seccionamento final."},
                          Caso{"9401", "9404", "Já existe um itinerário com este seccionamento inicial e final."}}) {
        EXPECT_EQ(Especial(ds, c.inicial, c.final), QString::fromUtf8(c.erro)) << c.erro;
        ds->Cancel();
    }
    EXPECT_EQ(Especial(ds, "9404", "9401"), std::nullopt);
    EXPECT_EQ(Erro([&] {
                  ds->First();
                  ds->Edit();
                  ds->FieldByName("Ativa").setText(QStringLiteral("S"));
                  ds->Post();
              }),
              std::nullopt);
    EXPECT_EQ(Erro([&] {
                  ds->Append();
                  ds->FieldByName("SeccInicial_Codigo").setText(QStringLiteral("9402"));
              }),
              QStringLiteral("Agência não cadastrada ou indisponível: 9402"));
    ds->Cancel();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LinhaItinerarioMonitriip WHERE Linha_Id = 9401")), 2);
}

// A change writes one log row per item changed, inside its post: a post the database refuses leaves
// none; an insert writes none, a delete "Excluiu Id: ".
TEST_F(Paginas, ItinerarioEspecialLogComOPost)
{
    TFCadLinha* form = Abrir();
    form->Assistente->setActivePage(form->pagItinerarioEspecial);
    TKyZDataSet* ds = form->cdsItinerarioEspecial;
    ASSERT_EQ(Especial(ds, "9401", "9404"), std::nullopt);
    EXPECT_EQ(Logs(), QString());
    const QString id = ds->FieldByName("Id").AsString();

    Falhar("TR_Teste_LinhaItinerarioMonitriip", "BEFORE UPDATE ON LinhaItinerarioMonitriip");
    ds->Edit();
    ds->FieldByName("SeccInicial_Codigo").setText(QStringLiteral("9406"));
    EXPECT_NE(Erro([&] { ds->Post(); }), std::nullopt);
    EXPECT_EQ(Logs(), QString());
    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER TR_Teste_LinhaItinerarioMonitriip")});
    ds->FieldByName("Ativa").setText(QStringLiteral("Não"));
    ds->Post();
    EXPECT_EQ(Logs(),
              QStringLiteral("Tramela ZoriDiruvi / Alteração itinerário especial / Alterou campo \"seccionamento de"
                             " origem\" de 9401 para 9406 / Sucesso. / 0|Tramela ZoriDiruvi / Alteração itinerário"
                             " especial / Alterou campo \"Ativa\" de Sim para Não / Sucesso. / 0"));

    KyExecSQL(C(), QStringLiteral("DELETE FROM LogSistema WHERE Usuario_Id = 9401"));
    ds->Delete();
    EXPECT_EQ(Logs(), QStringLiteral("Tramela ZoriDiruvi / Exclusão itinerário especial / Excluiu Id: ") + id
                          + QStringLiteral(" / Sucesso. / 0"));
}

// A double click re-reads the rows, except on the flag's column (where it ticks the flag).
TEST_F(Paginas, ItinerarioEspecialDuploCliqueAtualiza)
{
    TFCadLinha* form = Abrir();
    form->Assistente->setActivePage(form->pagItinerarioEspecial);
    TKyZDataSet* ds = form->cdsItinerarioEspecial;
    TKyDBGrid* grade = form->grdItinerarioEspecial;
    ASSERT_EQ(ds->RecordCount(), 0);
    KyExecSQL(C(),
              QStringLiteral("INSERT INTO LinhaItinerarioMonitriip (Linha_Id, Usuario_Id, Seccionamento_Id_Inicial,"
                             " Seccionamento_Id_Final) VALUES (9401, 9401, 9401, 9406)"));
    grade->setSelectedIndex(grade->FindColumn(QStringLiteral("Ativa"))->Index());
    grade->OnDblClick(*grade);
    EXPECT_EQ(ds->RecordCount(), 0);
    grade->setSelectedIndex(grade->FindColumn(QStringLiteral("SeccInicial_Nome"))->Index());
    grade->OnDblClick(*grade);
    EXPECT_EQ(ds->RecordCount(), 1);
}

// Without the right the page is neither shown nor reached.
TEST_F(Paginas, ItinerarioEspecialSoComODireito)
{
    Direito("actPermitirCadastrarItinerariosEspeciais", false);
    TFCadLinha* form = Abrir();
    EXPECT_FALSE(form->pagItinerarioEspecial->isPageVisible());
    EXPECT_FALSE(form->pagItinerarioEspecial->isPageEnabled());
    EXPECT_TRUE(form->pagAproveitamentoSimultaneo->isPageEnabled());
}

// Another line typed by its code (zero-filled) with the ends of the shared stretch.
TEST_F(Paginas, AproveitamentoSimultaneo)
{
    TFCadLinha* form = Abrir();
    form->Assistente->setActivePage(form->pagAproveitamentoSimultaneo);
    TKyZDataSet* ds = form->dsAproveitamento;
    ds->Append();
    EXPECT_EQ(Erro([&] { ds->FieldByName("Linha_Codigo").setText(QStringLiteral("94099")); }),
              QStringLiteral("Linha não cadastrada ou indisponível: 94099"));
    ds->FieldByName("Linha_Codigo").setText(QStringLiteral("94002"));
    EXPECT_EQ(ds->FieldByName("Linha_Descricao").AsString(), QStringLiteral("ZZ DOIS x ZZ TRES"));
    EXPECT_EQ(Erro([&] { ds->FieldByName("Origem_Codigo").setText(QStringLiteral("9499")); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 9499"));
    ds->FieldByName("Origem_Codigo").setText(QStringLiteral("9402"));
    ds->FieldByName("Destino_Codigo").setText(QStringLiteral("9403"));
    ds->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Linha_Id, '/', LinhaSimultanea_Id, '/', SeccionamentoOrigem_Id, '/',"
                                   " SeccionamentoDestino_Id, '/', Ativo) FROM LinhaAproveitamentoSimultaneo")),
              QStringLiteral("9401/9402/9402/9403/1"));
}

} // namespace linhasPaginas

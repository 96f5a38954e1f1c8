// The on-board series releases offscreen on the real tables: the range's ends as a table, a start
// above the end accepted, a second release of a line and CNPJ refused silently after the notice
// (also from the line's search), a release without CNPJ never a duplicate, the CNPJ choice, and
// the series of the release's CNPJ.

#include "uCadSerieEmbarcado.h"

#include "fiscal_apoio.h"

namespace embarcadoSeries {
namespace {

using namespace fiscal;

// Expected word for word in two forms: as a notice shown before a silent "(abort)", and as the
// text of the post's own error. It has accents, so comparisons go through QString::fromUtf8.
const char* const SDuplicada = "Atenção, esse CNPJ já esta Cadastrado para esse Código de linha Verifique!";

class Series : public FiscalTeste {
protected:
    void SetUp() override
    {
        FiscalTeste::SetUp();
        Exec(
            QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                           " Tipo) VALUES (1, '00100', 10, 2, 3, 'Rodoviário'), (2, '00200', 10, 1, 2, 'Rodoviário')"));
        Exec(QStringLiteral("INSERT INTO Embarcado.ParamSerieEmbarcadoCNPJ (Id, CNPJ) VALUES (1, '11222333000181'),"
                            " (2, '45997418000153')"));
        // This release is the duplicate the tests run into. It is written by SQL, past the form,
        // so it adds nothing to the history count in FaixaDe900A999.
        Exec(QStringLiteral("INSERT INTO Embarcado.ParamSerieEmbarcado (Id, CNPJ_Id, CodigoLinha, SerieInicial,"
                            " SerieFinal, DataCriacao) VALUES (1, 1, '00100', 900, 910, NOW())"));
    }

    // The form modeless, as the tests drive it (the opener shows it modally).
    static TFCadSerieEmbarcado* Abrir() { return ShowForm<TFCadSerieEmbarcado>(nullptr); }

    // A new release of the line with the range; the texts shown while posting, the post's error.
    static std::optional<QString> Liberar(TFCadSerieEmbarcado* f, const char* linha, int inicio, int fim,
                                          QStringList& textos, std::optional<int> cnpj = {})
    {
        // The line's code goes in through setText, as a typed value, so a short code such as "200"
        // is completed and stored as 00200. The ends of the range are set as integers.
        TKyZDataSet& m = *f->dsMestre;
        m.Append();
        m.FieldByName("Linha_Codigo").setText(QString::fromLatin1(linha));
        m.FieldByName("SerieInicial").setAsInteger(inicio);
        m.FieldByName("SerieFinal").setAsInteger(fim);
        // Without a CNPJ the field stays null, which is the case that is not checked for
        // duplicates.
        if (cnpj)
            m.ForceValue(QStringLiteral("CNPJ_Id"), *cnpj);
        // Created only now, so that textos holds what the post shows and nothing from filling in
        // the fields.
        kyforms::Mensagens mensagens;
        const std::optional<QString> erro = Erro([&] { m.Post(); });
        textos = mensagens.textos;
        // A refused post leaves the dataset in insert state. Cancelling drops the pending record,
        // so the next call on the same form starts from a clean Append.
        if (m.State() != TDataSetState::dsBrowse)
            m.Cancel();
        return erro;
    }
};

TEST_F(Series, FaixaDe900A999)
{
    TFCadSerieEmbarcado* f = Abrir();
    struct Caso {
        int inicio;
        int fim;
        const char* aviso;
    };
    // Each end is checked against 900 to 999 separately, and the two are not compared with each
    // other, so 999-900 passes. With 1000-899 both ends are outside, yet only the first one is
    // reported, which fixes the order of the checks.
    const Caso casos[] = {
        {900, 999, nullptr},
        {999, 900, nullptr},
        {899, 950, "Série inícial fora do range obrigatório.O range é de 900 à 999"},
        {950, 1000, "Série Final fora do range obrigatório.O range é de 900 à 999"},
        {1000, 899, "Série inícial fora do range obrigatório.O range é de 900 à 999"},
    };
    for (const Caso& c : casos) {
        QStringList textos;
        const std::optional<QString> erro = Liberar(f, "00200", c.inicio, c.fim, textos);
        if (c.aviso) {
            // Erro gives "(abort)" for a silent exception and nullopt when nothing is raised, so
            // the refusal and its notice are asserted separately.
            EXPECT_EQ(erro, QStringLiteral("(abort)")) << c.inicio << "-" << c.fim << ": abandoned silently";
            EXPECT_EQ(textos, QStringList{QString::fromUtf8(c.aviso)}) << c.inicio << "-" << c.fim;
        } else {
            EXPECT_EQ(erro, std::nullopt) << c.inicio << "-" << c.fim;
        }
    }
    // Only the two accepted cases left rows, in the order they were posted. IFNULL is needed
    // because CONCAT with a null CNPJ_Id would turn the whole text null.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(SerieInicial, '-', SerieFinal, ' ', IFNULL(CNPJ_Id, 'sem'))"
                                   " FROM Embarcado.ParamSerieEmbarcado WHERE CodigoLinha = '00200' ORDER BY Id")),
              QStringLiteral("900-999 sem|999-900 sem"))
        << "releases without a CNPJ are no duplicates";
    // Five posts were tried and two accepted, so two history rows: a refused release leaves no
    // trace there.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Atributo = 'DataCriacao'")), 2);
}

TEST_F(Series, LinhaECNPJDuplicados)
{
    TFCadSerieEmbarcado* f = Abrir();
    QStringList textos;
    // The range 920-930 does not touch the seeded 900-910, so the refusal rests on line and CNPJ
    // alone.
    EXPECT_EQ(Liberar(f, "00100", 920, 930, textos, 1), QStringLiteral("(abort)"));
    EXPECT_EQ(textos, QStringList{QString::fromUtf8(SDuplicada)});
    EXPECT_EQ(Liberar(f, "00100", 920, 930, textos, 2), std::nullopt) << "another CNPJ";
    EXPECT_EQ(Liberar(f, "200", 920, 930, textos, 1), std::nullopt) << "another line, typed as 200";
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(CodigoLinha, ':', CNPJ_Id) FROM Embarcado.ParamSerieEmbarcado"
                                   " ORDER BY Id")),
              QStringLiteral("00100:1|00100:2|00200:1"));

    // The line's search checks at once; a duplicate written elsewhere meanwhile still refuses the post.
    kyforms::AjustesBuscaTemporarios ajustes;
    TKyZDataSet& m = *f->dsMestre;
    m.Append();
    m.ForceValue(QStringLiteral("CNPJ_Id"), 2);
    kyforms::EscolherNaBusca(QStringLiteral("RODOVIARIA CURITIBA"));
    {
        kyforms::Mensagens mensagens;
        EXPECT_EQ(Erro([&] { f->edtLinha_CodigoButtonClick(); }), std::nullopt);
        EXPECT_TRUE(mensagens.textos.isEmpty());
    }
    EXPECT_EQ(m.FieldByName("Linha_Descricao").AsString(),
              QStringLiteral("RODOVIARIA CURITIBA x RODOVIARIA PONTA GROSSA"));
    m.FieldByName("SerieInicial").setAsInteger(950);
    m.FieldByName("SerieFinal").setAsInteger(960);
    // The other workstation's release lands after the post's first check, as its write begins.
    const auto antes = m.BeforeUpdate;
    // The hook inserts the competing row first and then calls the saved handler, so the form's own
    // work runs with the duplicate already in the table. The lambda refers to the local antes and
    // would insert again on another post, hence the handler is put back right after.
    m.BeforeUpdate = [&](DataSet& ds, TUpdateKind kind) {
        KyTestDb::instance().exec(
            {QStringLiteral("INSERT INTO Embarcado.ParamSerieEmbarcado (CNPJ_Id, CodigoLinha) VALUES (2, '00200')")});
        antes(ds, kind);
    };
    // Refused this late, the post fails with the text as its error, not with a notice followed by
    // "(abort)".
    EXPECT_EQ(Erro([&] { m.Post(); }), QString::fromUtf8(SDuplicada));
    m.BeforeUpdate = antes;
    m.Cancel();
    // The one row is the hook's; the form's record was not written.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Embarcado.ParamSerieEmbarcado WHERE CodigoLinha = '00200'"
                                    " AND CNPJ_Id = 2")),
              1);
    kyforms::EscolherNaBusca(QStringLiteral("RODOVIARIA PONTA"));
    m.Append();
    m.ForceValue(QStringLiteral("CNPJ_Id"), 1);
    kyforms::Mensagens mensagens;
    EXPECT_EQ(Erro([&] { f->edtLinha_CodigoButtonClick(); }), QStringLiteral("(abort)"));
    EXPECT_EQ(mensagens.textos, QStringList{QString::fromUtf8(SDuplicada)});
    m.Cancel();
}

TEST_F(Series, CNPJEscolhidoESuasSeries)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    TFCadSerieEmbarcado* f = Abrir();
    TKyZDataSet& m = *f->dsMestre;
    m.Append();
    m.FieldByName("Linha_Codigo").setText(QStringLiteral("00200"));
    // Typed in lower case, the state is still found: its name is filled in and Uf_Id 1 is stored
    // by the post.
    m.FieldByName("UF_Sigla").setText(QStringLiteral("pr"));
    EXPECT_EQ(m.FieldByName("UF_Nome").AsString(), QStringLiteral("PARANÁ"));
    m.FieldByName("SerieInicial").setAsInteger(950);
    m.FieldByName("SerieFinal").setAsInteger(960);
    {
        kyforms::Mensagens mensagens;
        kyforms::EscolherNaBusca(QStringLiteral("11222333000181"));
        f->edtCNPJButtonClick();
        EXPECT_EQ(mensagens.textos,
                  QStringList{QStringLiteral("CNPJ 11.222.333/0001-81 selecionado já cadastrado número de série!")});
        EXPECT_TRUE(m.FieldByName("CNPJ_Id").IsNull());
    }
    kyforms::EscolherNaBusca(QStringLiteral("45997418000153"));
    f->edtCNPJButtonClick();
    EXPECT_EQ(m.FieldByName("CNPJ").DisplayText(), QStringLiteral("45.997.418/0001-53"));
    m.Post();
    const int id = m.FieldByName("Id").AsInteger();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(CodigoLinha, ' ', CNPJ_Id, ' ', Uf_Id) FROM"
                                   " Embarcado.ParamSerieEmbarcado WHERE Id = :I"),
                    {{"I", id}}),
              QStringLiteral("00200 2 1"));

    f->Assistente->setActivePage(f->pagSeries);
    // The steps below write to the series dataset, which is open only while its page is active, so
    // the test stops here if the page change is refused.
    ASSERT_EQ(f->Assistente->activePage(), f->pagSeries);
    TKyZDataSet& itens = *f->dsItens;
    // CNPJ_Id is not set here, yet the stored row carries 2: it comes from the release the form is
    // on.
    itens.Append();
    itens.FieldByName("Serie").setAsInteger(951);
    itens.FieldByName("UltimoNumero").setAsInteger(1234);
    itens.Post();
    f->Assistente->setActivePage(f->pagMestre);
    EXPECT_FALSE(itens.Active()) << "closed on leaving its page";
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(CNPJ_Id, ':', Serie, ':', UltimoNumero)"
                                   " FROM Embarcado.ParamSerieEmbarcadoItens")),
              QStringLiteral("2:951:1234"));

    // "Localizar" shows the chosen release alone; one without CNPJ takes no series.
    kyforms::EscolherNaBusca(QStringLiteral("RODOVIARIA PONTA"));
    f->navMestreLocalizarClick();
    EXPECT_EQ(m.RecordCount(), 1);
    EXPECT_EQ(m.FieldByName("Id").AsInteger(), 1);
    // Changed behind the form's back, so the Refresh is needed for the dataset to see the null
    // CNPJ before the series page opens.
    Exec(QStringLiteral("UPDATE Embarcado.ParamSerieEmbarcado SET CNPJ_Id = NULL WHERE Id = 1"));
    m.Refresh();
    f->Assistente->setActivePage(f->pagSeries);
    // The refusal comes at Append, before a series number can be typed.
    EXPECT_EQ(Erro([&] { f->dsItens->Append(); }),
              QStringLiteral("Escolha o CNPJ da liberação antes de informar as séries."));
}

} // namespace
} // namespace embarcadoSeries

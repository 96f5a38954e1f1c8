// The itinerary filter offscreen on the real tables: what the line look-up writes into the other
// edits, the validity list of the chosen authority, the zero-fills, the line picked in its search,
// and the checks of ValidarFiltro case by case.

#include "KyStdCtrls.h"
#include "uFiltroItinerarioDlg.h"

#include "tabelas_apoio.h"

#include <functional>
#include <memory>

namespace tabelasFiltro {

using namespace tabelas;

// Holds one form for the test and the rows it looks up. Tests drive it through Digitar, so the
// look-ups run in the same order as when a user leaves the edits one by one.
class Filtro : public Tabelas {
protected:
    void SetUp() override
    {
        Tabelas::SetUp();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (9701, 'Juridica', 'VIACAO FILTRO LTDA', 'VIACAO FILTRO', 1),"
                           " (9702, 'Juridica', 'CLIENTE FILTRO LTDA', 'CLIENTE FILTRO', 0)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9701, '09701'), (9702, '09702')"),
            // 9749 has validity rows but no authority row any more.
            QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (9701, 'FEDERAL FILTRO'),"
                           " (9702, 'SEM VIGENCIA FILTRO'), (9703, 'ESTADUAL FILTRO'), (9704, 'MUNICIPAL FILTRO')"),
            QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData) VALUES"
                           " (9701, 9701, '2025-01-01'), (9702, 9701, '2026-01-01'), (9703, 9703, '2024-01-01'),"
                           " (9704, 9703, '2025-01-01'), (9705, 9704, '2026-06-01'), (9706, 9704, '2023-01-01'),"
                           " (9707, 9749, '2026-01-01')"),
            QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
                           " (9701, 'F1', 'FILTRO EXECUTIVO', 'FEXEC'), (9702, 'F2', 'FILTRO LEITO', 'FLEITO')"),
            QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES"
                           " (9701, 9701, 9701), (9702, 9701, 9702)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (9701, '0971', 'ZF ORIGEM'),"
                           " (9702, '0972', 'ZF DESTINO'), (9703, 'A1', 'ZF LETRAS')"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                           " PoderConcedente_Id) VALUES (9701, '09701', 9701, 9701, 9702, 9701),"
                           " (9702, '09702', NULL, 9701, 9703, NULL)"),
            QStringLiteral("INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo) VALUES"
                           " (9701, 9701, 'F-9701')"),
        });
        // Created after the rows are in, so whatever the form reads while it is built already
        // finds them.
        form.reset(CreateForm<TFFiltroItinerarioDlg>());
    }

    // The form goes first, while what the base class set up is still standing.
    void TearDown() override
    {
        form.reset();
        Tabelas::TearDown();
    }

    // The text typed into the edit and the edit validated, as leaving it does.
    static void Digitar(TKyEdit* e, const QString& texto)
    {
        // Setting the text does not run the look-up; Validate does. Being static and taking the
        // edit, this also serves forms other than the member.
        e->setText(texto);
        e->Validate();
    }

    // The dates offered for the authority, as dd/mm/yyyy text with the newest first.
    QStringList Vigencias() const { return form->cbxDataVigencia->Items(); }

    std::unique_ptr<TFFiltroItinerarioDlg> form;
};

// Follows one line code through the whole form. The vehicle type is typed before the line on
// purpose, to show that the line makes an edit already accepted be checked again.
TEST_F(Filtro, LinhaPreencheEmpresaPoderEVigenciasERevalidaOTipo)
{
    Digitar(form->edtTipoVeiculo_Id, QStringLiteral("9702"));
    EXPECT_EQ(form->edtTipoVeiculo_Descricao->Text(), QStringLiteral("FILTRO LEITO")) << "any type without a line";
    // Typed with four digits and found as 09701, the five-digit code stored in the table.
    Digitar(form->edtLinha_Codigo, QStringLiteral("9701"));
    EXPECT_EQ(form->edtLinha_Codigo->Text(), QStringLiteral("09701"));
    EXPECT_EQ(form->edtLinha_Descricao->Text(), QStringLiteral("ZF ORIGEM x ZF DESTINO"));
    EXPECT_EQ(form->edtEmpresa_Codigo->Text(), QStringLiteral("09701"));
    EXPECT_EQ(form->edtEmpresa_Nome->Text(), QStringLiteral("VIACAO FILTRO LTDA"));
    EXPECT_EQ(form->edtPoderConcedente_Id->Text(), QStringLiteral("9701"));
    EXPECT_EQ(form->edtPoderConcedente_Descricao->Text(), QStringLiteral("FEDERAL FILTRO"));
    // Edits filled by the line count as validated, so leaving them untouched does not start
    // another look-up.
    EXPECT_TRUE(form->edtEmpresa_Codigo->Validated());
    EXPECT_TRUE(form->edtPoderConcedente_Id->Validated());
    EXPECT_EQ(Vigencias(), (QStringList{QStringLiteral("01/01/2026"), QStringLiteral("01/01/2025")}));
    // The newest date is selected without the user choosing one.
    EXPECT_EQ(form->cbxDataVigencia->Text(), QStringLiteral("01/01/2026"));
    EXPECT_EQ(form->edtTipoVeiculo_Descricao->Text(), QString()) << "no prefix of the line uses it";
    // Type 9702 loses its description but its id stays in the edit, so ValidarFiltro can still
    // name it.
    EXPECT_EQ(Erro([&] { form->ValidarFiltro(); }),
              QStringLiteral("O tipo de veículo 9702 não está cadastrado para esta linha."));
    // Type 9701 has the prefix F-9701 on this line, so it is accepted and the filter passes.
    Digitar(form->edtTipoVeiculo_Id, QStringLiteral("9701"));
    EXPECT_EQ(form->edtTipoVeiculo_Descricao->Text(), QStringLiteral("FILTRO EXECUTIVO"));
    EXPECT_EQ(Erro([&] { form->ValidarFiltro(); }), std::nullopt);

    // Clearing the line keeps the company and the authority.
    Digitar(form->edtLinha_Codigo, QString());
    EXPECT_EQ(form->edtLinha_Descricao->Text(), QString());
    EXPECT_EQ(form->edtEmpresa_Codigo->Text(), QStringLiteral("09701"));
    EXPECT_EQ(form->edtPoderConcedente_Id->Text(), QStringLiteral("9701"));
    EXPECT_EQ(Vigencias().size(), 2);
}

TEST_F(Filtro, LinhaDesconhecidaOuSemPoderZeraOPoderEEsvaziaAsVigencias)
{
    // Two ways to the same result: 99999 matches no line, while 09702 is a real line whose company
    // and authority are null.
    for (const char* codigo : {"99999", "09702"}) {
        // The authority is filled again on each round, so the values checked below were cleared by
        // the line and were not simply empty from the start.
        Digitar(form->edtPoderConcedente_Id, QStringLiteral("9701"));
        ASSERT_EQ(Vigencias().size(), 2);
        Digitar(form->edtLinha_Codigo, QString::fromLatin1(codigo));
        // The authority becomes the text 0 and not an empty edit, while the company code is
        // emptied.
        EXPECT_EQ(form->edtPoderConcedente_Id->Text(), QStringLiteral("0")) << codigo;
        EXPECT_EQ(form->edtPoderConcedente_Descricao->Text(), QString()) << codigo;
        EXPECT_EQ(form->edtEmpresa_Codigo->Text(), QString()) << codigo;
        EXPECT_EQ(form->edtEmpresa_Nome->Text(), QString()) << codigo;
        EXPECT_TRUE(Vigencias().isEmpty()) << codigo;
        EXPECT_EQ(form->cbxDataVigencia->Text(), QString()) << codigo;
        // Company, authority and validity are all unusable here, and the company is the one
        // reported.
        EXPECT_EQ(Erro([&] { form->ValidarFiltro(); }), QStringLiteral("O campo 'Empresa' não pode ficar em branco."))
            << codigo;
    }
    // The loop ends on 09702, so this reads the second code: the line is found and described even
    // though it has no company.
    EXPECT_EQ(form->edtLinha_Descricao->Text(), QStringLiteral("ZF ORIGEM x ZF LETRAS")) << "a line without company";
}

TEST_F(Filtro, OutroPoderMantemAVigenciaEscolhidaQuandoATem)
{
    Digitar(form->edtPoderConcedente_Id, QStringLiteral("9701"));
    // Index 1 of 2026 and 2025 is 01/01/2025, a choice that differs from the default newest date.
    form->cbxDataVigencia->setItemIndex(1);
    Digitar(form->edtPoderConcedente_Id, QStringLiteral("9703"));
    EXPECT_EQ(Vigencias(), (QStringList{QStringLiteral("01/01/2025"), QStringLiteral("01/01/2024")}));
    // The date is kept by its value and not by its position: it moves from index 1 to index 0,
    // while index 1 is now 01/01/2024.
    EXPECT_EQ(form->cbxDataVigencia->Text(), QStringLiteral("01/01/2025"));
    // This authority has dates of 2026 and 2023 only, so 01/01/2025 cannot be kept and the
    // selection falls back to the newest.
    Digitar(form->edtPoderConcedente_Id, QStringLiteral("9704"));
    EXPECT_EQ(form->cbxDataVigencia->Text(), QStringLiteral("01/06/2026")) << "the newest, the former not there";
    Digitar(form->edtPoderConcedente_Id, QStringLiteral("9702"));
    EXPECT_TRUE(Vigencias().isEmpty());
    EXPECT_EQ(form->cbxDataVigencia->ItemIndex(), -1);
    // The list is filled again first, so the next step shows that clearing the authority empties
    // it.
    Digitar(form->edtPoderConcedente_Id, QStringLiteral("9701"));
    Digitar(form->edtPoderConcedente_Id, QString());
    EXPECT_EQ(form->edtPoderConcedente_Descricao->Text(), QString());
    EXPECT_TRUE(Vigencias().isEmpty());
    EXPECT_EQ(form->cbxDataVigencia->Text(), QString());
}

// Company codes are filled to five digits and section codes to four; a code with a letter is
// looked up as it stands.
TEST_F(Filtro, CodigosDeDigitosGanhamZerosEOsOutrosValemComoDigitados)
{
    Digitar(form->edtEmpresa_Codigo, QStringLiteral("9701"));
    EXPECT_EQ(form->edtEmpresa_Codigo->Text(), QStringLiteral("09701"));
    EXPECT_EQ(form->edtEmpresa_Nome->Text(), QStringLiteral("VIACAO FILTRO LTDA"));
    // The code becomes 09702 and does exist, but its person has eEmpresa 0, so no name appears.
    Digitar(form->edtEmpresa_Codigo, QStringLiteral("9702"));
    EXPECT_EQ(form->edtEmpresa_Nome->Text(), QString()) << "a person that is no company";
    Digitar(form->edtSeccInicial_Codigo, QStringLiteral("971"));
    EXPECT_EQ(form->edtSeccInicial_Codigo->Text(), QStringLiteral("0971"));
    EXPECT_EQ(form->edtSeccInicial_Nome->Text(), QStringLiteral("ZF ORIGEM"));
    // Padding this one would give 00A1, which matches no section.
    Digitar(form->edtSeccFinal_Codigo, QStringLiteral("A1"));
    EXPECT_EQ(form->edtSeccFinal_Codigo->Text(), QStringLiteral("A1"));
    EXPECT_EQ(form->edtSeccFinal_Nome->Text(), QStringLiteral("ZF LETRAS"));
    Digitar(form->edtSeccFinal_Codigo, QString());
    EXPECT_EQ(form->edtSeccFinal_Nome->Text(), QString());
}

TEST_F(Filtro, LinhaEscolhidaNaBuscaRodaALinhaComoDigitada)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    // Set before the button is pressed, since the press opens the search and needs the choice at
    // that moment.
    kyforms::EscolherNaBusca(QStringLiteral("ZF ORIGEM x ZF DESTINO"));
    form->edtLinha_CodigoButtonClick();
    // The picked line fills company and validity as a typed one does, without a Validate call from
    // the test.
    EXPECT_EQ(form->edtLinha_Codigo->Text(), QStringLiteral("09701"));
    EXPECT_EQ(form->edtEmpresa_Nome->Text(), QStringLiteral("VIACAO FILTRO LTDA"));
    EXPECT_EQ(form->cbxDataVigencia->Text(), QStringLiteral("01/01/2026"));
}

// The filter as the user left it (edits by name, typed and left in that order), and the fault
// ValidarFiltro reports first (none: it passes).
struct CasoFiltro {
    // Shown when the case fails, to tell which row of the table it was.
    const char* nome;
    bool validaItinerario;
    // A list of pairs and not a map, because the order of typing changes the result: a line typed
    // after the company can overwrite it.
    std::vector<std::pair<const char*, const char*>> edits;
    // Null stands for a filter that passes; it is turned into std::nullopt before the comparison
    // with Erro.
    const char* erro;
};

TEST_F(Filtro, ValidarFiltroCasoACaso)
{
    const std::pair empresa{"edtEmpresa_Codigo", "9701"};
    const std::pair poder{"edtPoderConcedente_Id", "9701"};
    const std::pair origem{"edtSeccInicial_Codigo", "0971"};
    const std::pair destino{"edtSeccFinal_Codigo", "0972"};
    // clang-format off
    const CasoFiltro casos[] = {
        {"linha basta", true, {{"edtLinha_Codigo", "09701"}}, nullptr},
        {"par completo basta", true, {empresa, poder, origem, destino}, nullptr},
        {"sem linha nem par", true, {empresa, poder}, "É obrigatório informar a linha ou o itinerário."},
        {"só a origem", true, {empresa, poder, origem}, "É obrigatório informar a linha ou o itinerário."},
        {"sem linha nem par, sem exigir", false, {empresa, poder}, nullptr},
        {"sem empresa", true, {poder, origem, destino}, "O campo 'Empresa' não pode ficar em branco."},
        {"sem poder", true, {empresa, origem, destino}, "O campo 'Poder concedente' não pode ficar em branco."},
        {"poder sem vigências", true, {empresa, {"edtPoderConcedente_Id", "9702"}, origem, destino},
         "O campo 'Vigência' não pode ficar em branco."},
        {"empresa desconhecida", true, {{"edtEmpresa_Codigo", "123"}, poder, origem, destino},
         "Empresa não cadastrada ou indisponível: 00123"},
        {"poder desconhecido", true, {empresa, {"edtPoderConcedente_Id", "9749"}, origem, destino},
         "Poder concedente não cadastrado ou indisponível: 9749"},
        {"linha desconhecida, empresa e poder depois", true, {{"edtLinha_Codigo", "99999"}, empresa, poder},
         "Linha não cadastrada ou indisponível: 99999"},
        {"origem desconhecida", true, {empresa, poder, {"edtSeccInicial_Codigo", "x9"}, destino},
         "Seccionamento não cadastrado ou indisponível: x9"},
        {"destino desconhecido", true, {empresa, poder, origem, {"edtSeccFinal_Codigo", "979"}},
         "Seccionamento não cadastrado ou indisponível: 0979"},
        {"tipo desconhecido sem linha", true, {empresa, poder, origem, destino, {"edtTipoVeiculo_Id", "9749"}},
         "Tipo de veículo não cadastrado ou indisponível: 9749"},
        {"tipo fora dos prefixos da linha", true, {{"edtLinha_Codigo", "09701"}, {"edtTipoVeiculo_Id", "9702"}},
         "O tipo de veículo 9702 não está cadastrado para esta linha."},
    };
    // clang-format on
    for (const CasoFiltro& c : casos) {
        // A new form for each case, so edits, validity list and validated marks of one case cannot
        // leak into the next.
        std::unique_ptr<TFFiltroItinerarioDlg> f(CreateForm<TFFiltroItinerarioDlg>());
        // Decides whether a line, or both sections, must be given: the same company and authority
        // are refused with true and pass with false. One section alone is not enough.
        f->FValidaItinerarioLinha = c.validaItinerario;
        for (const auto& [nome, texto] : c.edits) {
            // The edit is found by its object name, so renaming one on the form breaks the case at
            // run time and not when compiling. The assertion below stops the test before a null
            // edit is used.
            auto* e = f->findChild<TKyEdit*>(QString::fromLatin1(nome));
            ASSERT_NE(e, nullptr) << nome;
            // The messages contain accents and the source is read as UTF-8, for the typed text
            // here as for the expected error.
            Digitar(e, QString::fromUtf8(texto));
        }
        const std::optional<QString> erro = Erro([&] { f->ValidarFiltro(); });
        EXPECT_EQ(erro, c.erro ? std::optional(QString::fromUtf8(c.erro)) : std::nullopt) << c.nome;
    }
}

// Covers the user who confirms with the cursor still in an edit: the text is there but its look-up
// has not run.
TEST_F(Filtro, ValidarFiltroValidaAsEditsAindaNaoValidadas)
{
    // Deliberately not Digitar, which would validate the edit and leave nothing for ValidarFiltro
    // to do.
    form->edtLinha_Codigo->setText(QStringLiteral("9701"));
    EXPECT_EQ(Erro([&] { form->ValidarFiltro(); }), std::nullopt);
    // The padded code and the company name show that ValidarFiltro ran the full look-up of the
    // line, so its own checks saw the filled company, authority and validity.
    EXPECT_EQ(form->edtLinha_Codigo->Text(), QStringLiteral("09701"));
    EXPECT_EQ(form->edtEmpresa_Nome->Text(), QStringLiteral("VIACAO FILTRO LTDA"));
}

} // namespace tabelasFiltro

/*
 * Ties a code edit to the edits that show what the code stands for. LigarCodigo installs two
 * handlers that share one binding: leaving the edit runs the binding's look-up or its SQL, and the
 * search button runs its search, both ending in a list of text columns spread over the name edits
 * by position. The buscaCodigo functions build the searches, procuraCodigo the look-ups, and
 * ligacaoCodigo pairs one of each into a ready binding. The look-up and the search of a pair must
 * therefore give their columns in the same order. An empty optional means an unknown code from a
 * look-up and nothing chosen from a search.
 */
#include "uLigarCodigo.h"

#include "DataModule.h"
#include "DataSet.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"

namespace {

// Columns go to edits by index, so a null entry in Nomes skips a column without shifting the rest:
// with {placa, nullptr, id} the second column is dropped and the third still reaches id. An edit
// past the last column is blanked, because QStringList::value gives an empty string out of range.
void mostrar(const std::vector<TKyEdit*>& Nomes, const QStringList& Colunas)
{
    for (std::size_t i = 0; i < Nomes.size(); ++i)
        if (Nomes[i])
            Nomes[i]->setText(Colunas.value(qsizetype(i)));
}

// A name look-up's answer as the binding's: an empty name is an unknown code.
std::optional<QStringList> achado(const QString& Nome)
{
    if (Nome.isEmpty())
        return std::nullopt;
    return QStringList{Nome};
}

} // namespace

// Replaces any OnValidate and OnButtonClick the edit already had. The handlers keep plain pointers
// to Codigo and to the name edits, so those widgets must live as long as either handler can run.
void LigarCodigo(TKyComboEdit* Codigo, std::vector<TKyEdit*> Nomes, TKyLigacaoCodigo Ligacao)
{
    // One immutable copy of the binding serves both handlers and lives as long as they do, so the
    // caller's own may be a temporary.
    const auto l = std::make_shared<const TKyLigacaoCodigo>(std::move(Ligacao));
    Codigo->OnValidate = [Codigo, Nomes, l](QObject*) {
        // A refusal by Aceitar ends the validation before anything is cleared, so the names on
        // screen stay as they were. It is also asked about an empty code.
        if (l->Aceitar && !l->Aceitar(Codigo->Text().trimmed()))
            return;
        // The names are cleared before the look-up, so an empty or unknown code, or an exception
        // on the way, leaves no name of the previous code behind. Codigo may itself be listed in
        // Nomes; blanking it here would erase the text that is read just below.
        for (TKyEdit* n : Nomes)
            if (n && n != Codigo)
                n->setText(QString());
        // Achado first gets an empty list so the screen can drop what it kept for the old code. A
        // code that is found therefore calls it twice: empty, then with the columns.
        if (l->Achado)
            l->Achado({});
        const QString texto = Codigo->Text().trimmed();
        // An empty code is accepted: no look-up and no message, with the names left blank.
        if (texto.isEmpty())
            return;
        // An integer edit hands the look-up a number, any other edit its trimmed text, so the
        // value reaches the SQL parameter in the type the edit declares.
        const Variant c = Codigo->DataType() == dtInteger ? Variant(Codigo->AsInteger()) : Variant(texto);
        std::optional<QStringList> colunas;
        // Procurar wins over Consulta when both are given.
        if (l->Procurar)
            colunas = l->Procurar(c);
        else {
            // Consulta must take its code as the parameter :Codigo. Without a Conexao of its own
            // it runs on ConnectionLeitura.
            auto q = KyOpenQuery(l->Conexao ? *l->Conexao : DM->ConnectionLeitura, QString::fromUtf8(l->Consulta),
                                 {{"Codigo", c}});
            // Only the first row counts, its fields taken in SELECT order. A row is enough for the
            // code to be known, even when its name is blank, unlike the look-ups that go through
            // achado.
            if (!q->IsEmpty()) {
                colunas.emplace();
                for (int i = 0; i < q->FieldCount(); ++i)
                    colunas->append(q->FieldAt(i).AsString());
            }
        }
        // Without a Mensagem an unknown code passes quietly, with blank names; ExigirCadastrado
        // can still refuse it later. With one, the error is raised on the edit's inner editor, the
        // code being the message's argument.
        if (!colunas) {
            if (l->Mensagem)
                RaiseControlErrorFmt(Codigo->Editor(), QString::fromUtf8(l->Mensagem), {c});
            return;
        }
        mostrar(Nomes, *colunas);
        if (l->Achado)
            l->Achado(*colunas);
    };
    Codigo->OnButtonClick = [Codigo, Nomes, l](QObject*) {
        if (!l->Buscar)
            return;
        // Leaving the search without a choice touches neither the code nor the names.
        const std::optional<TKyEscolhaCodigo> e = l->Buscar();
        if (!e)
            return;
        if (Codigo->DataType() == dtInteger)
            Codigo->setAsInteger(e->Codigo.toInt());
        else
            Codigo->setText(e->Codigo.toString());
        // Codigo is not skipped here as it is when clearing: if it is listed in Nomes, its column
        // overwrites the code just set, so that column must hold the code itself, as the first one
        // of UF does.
        mostrar(Nomes, e->Colunas);
        if (l->Achado)
            l->Achado(e->Colunas);
        // The names came with the choice, so the code is marked as validated. This stays after the
        // writes to the edit, as the last word on its state.
        Codigo->setValidated(true);
    };
}

// Turns the dataset's current row into a look-up's answer: the named fields as text, in the order
// of Campos, which must match the order of the name edits. An empty dataset answers as an unknown
// code.
std::optional<QStringList> ColunasDaLinha(const DataSet& Linha, const std::vector<const char*>& Campos)
{
    if (Linha.IsEmpty())
        return std::nullopt;
    QStringList colunas;
    for (const char* c : Campos)
        colunas << Linha.FieldByName(c).AsString();
    return colunas;
}

// Judges by what validation left on screen and does no look-up of its own: a code with a blank
// name is one that was not found. An empty code passes, so a required code needs a separate check.
// A name of a single space counts as filled, which the VeiculoPlaca functions rely on.
void ExigirCadastrado(TKyComboEdit* Codigo, const TKyEdit* Nome, const QString& Mensagem)
{
    const QString c = Codigo->Text().trimmed();
    if (!c.isEmpty() && Nome->Text().isEmpty())
        RaiseControlErrorFmt(Codigo->Editor(), Mensagem, {Variant(c)});
}

void ExigirCadastrado(TKyComboEdit* Codigo, const TKyEdit* Nome, const char* Mensagem)
{
    ExigirCadastrado(Codigo, Nome, QString::fromUtf8(Mensagem));
}

namespace buscaCodigo {

// Gives three columns: plate, company name, and the vehicle's Id as text. A screen that wants only
// the Id lists null for the first two edits.
TKyBuscaCodigo Veiculo()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TVeiculo v;
        if (!GetBusca().Veiculo(v, QString(), false))
            return std::nullopt;
        return TKyEscolhaCodigo{v.Codigo, {v.Placa, v.Empresa_NomeUsual, QString::number(v.Id)}};
    };
}

TKyBuscaCodigo Linha()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TLinha l;
        if (!GetBusca().Linha(l, false))
            return std::nullopt;
        return TKyEscolhaCodigo{l.Codigo, {l.Descricao}};
    };
}

// The code handed back is the record's Id, as the record's own key serves as the typed code here.
// The flag is captured by value because the search runs long after this call returns.
TKyBuscaCodigo MotivoBaldeacao(bool MostrarInativo)
{
    return [MostrarInativo]() -> std::optional<TKyEscolhaCodigo> {
        TMotivoBaldeacao m;
        if (!GetBusca().MotivoBaldeacao(m, MostrarInativo))
            return std::nullopt;
        return TKyEscolhaCodigo{m.Id, {m.Descricao}};
    };
}

TKyBuscaCodigo GrupoMotivoBaldeacao()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TMotivoBaldeacao g;
        if (!GetBusca().GrupoMotivoBaldeacao(g))
            return std::nullopt;
        return TKyEscolhaCodigo{g.Id, {g.Descricao}};
    };
}

TKyBuscaCodigo PoderConcedente()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TPoderConcedente p;
        if (!GetBusca().PoderConcedente(p, false))
            return std::nullopt;
        return TKyEscolhaCodigo{p.Id, {p.Descricao}};
    };
}

// The Sigla is both the code and the first column, matching the "SELECT Sigla, Nome" of
// ligacaoCodigo::UF.
TKyBuscaCodigo UF()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TUF uf;
        if (!GetBusca().UF(uf))
            return std::nullopt;
        return TKyEscolhaCodigo{uf.Sigla, {uf.Sigla, uf.Nome}};
    };
}

TKyBuscaCodigo Seccionamento(bool RestringirSetor)
{
    return [RestringirSetor]() -> std::optional<TKyEscolhaCodigo> {
        TSeccionamento s;
        if (!GetBusca().Seccionamento(s, RestringirSetor))
            return std::nullopt;
        return TKyEscolhaCodigo{s.Codigo, {s.Nome}};
    };
}

TKyBuscaCodigo Empresa()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TEmpresa e;
        if (!GetBusca().Empresa(e, false))
            return std::nullopt;
        return TKyEscolhaCodigo{e.Codigo, {e.NomeUsual}};
    };
}

// Only the pointer Filtro is kept and it is read at each click, so it must point to text that
// outlives the binding, such as a literal. The columns are the Id and then the full name, unlike
// FuncionarioNomeUsual, which gives the usual name alone.
TKyBuscaCodigo Funcionario(const char* Filtro)
{
    return [Filtro]() -> std::optional<TKyEscolhaCodigo> {
        TFuncionario f;
        if (!GetBusca().Funcionario(f, false, QString::fromUtf8(Filtro)))
            return std::nullopt;
        return TKyEscolhaCodigo{f.Codigo, {QString::number(f.Id), f.Nome}};
    };
}

// Opens the same search as FuncionarioNomeUsual but hands back CodigoZVD, so it belongs with
// procuraCodigo::FuncionarioZVD; the ordinary look-up would match another code.
TKyBuscaCodigo FuncionarioZVD()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TFuncionario f;
        if (!GetBusca().Funcionario(f, false, QString()))
            return std::nullopt;
        return TKyEscolhaCodigo{f.CodigoZVD, {f.NomeUsual}};
    };
}

TKyBuscaCodigo SeccionamentoAgencia(bool RestringirSetor)
{
    return [RestringirSetor]() -> std::optional<TKyEscolhaCodigo> {
        TSeccionamento s;
        if (!GetBusca().SeccionamentoAgencia(s, RestringirSetor))
            return std::nullopt;
        return TKyEscolhaCodigo{s.Codigo, {s.Nome}};
    };
}

TKyBuscaCodigo CEEM()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TCEEM c;
        if (!GetBusca().CEEM(c))
            return std::nullopt;
        return TKyEscolhaCodigo{c.Codigo, {c.Descricao}};
    };
}

TKyBuscaCodigo TipoBilhete()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TTipoBilhete t;
        if (!GetBusca().TipoBilhete(t))
            return std::nullopt;
        return TKyEscolhaCodigo{t.Codigo, {t.Descricao}};
    };
}

} // namespace buscaCodigo

namespace buscaCodigo {

TKyBuscaCodigo CarroTransitoMotivo()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TCarroTransitoMotivo m;
        if (!GetBusca().CarroTransitoMotivo(m))
            return std::nullopt;
        return TKyEscolhaCodigo{m.Id, {m.Descricao}};
    };
}

TKyBuscaCodigo Cliente()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TCliente c;
        if (!GetBusca().Cliente(c, false))
            return std::nullopt;
        return TKyEscolhaCodigo{c.Id, {c.Nome}};
    };
}

TKyBuscaCodigo FuncionarioNomeUsual()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TFuncionario f;
        if (!GetBusca().Funcionario(f, false, QString()))
            return std::nullopt;
        return TKyEscolhaCodigo{f.Codigo, {f.NomeUsual}};
    };
}

TKyBuscaCodigo SecaoEstoque(bool Restrita)
{
    return [Restrita]() -> std::optional<TKyEscolhaCodigo> {
        TSeccionamento s;
        if (!GetBusca().SeccionamentoEstoque(s, Restrita))
            return std::nullopt;
        return TKyEscolhaCodigo{s.Codigo, {s.Nome}};
    };
}

TKyBuscaCodigo Produto()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TProduto p;
        if (!GetBusca().Produto(p, QString()))
            return std::nullopt;
        return TKyEscolhaCodigo{p.Codigo, {p.Descricao}};
    };
}

// A vehicle without a plate gives a single space, so that its name edit is not empty and
// ExigirCadastrado does not take the vehicle for an unknown one.
TKyBuscaCodigo VeiculoPlaca()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TVeiculo v;
        if (!GetBusca().Veiculo(v, QString(), false))
            return std::nullopt;
        return TKyEscolhaCodigo{v.Codigo, {v.Placa.isEmpty() ? QStringLiteral(" ") : v.Placa}};
    };
}

// Viagem is called at each click, not here, so the search lists the stops of the trip current at
// that moment.
TKyBuscaCodigo ParadaViagem(std::function<int()> Viagem)
{
    return [Viagem = std::move(Viagem)]() -> std::optional<TKyEscolhaCodigo> {
        TViagemItem item;
        if (!GetBusca().ViagemItem(item, Viagem()))
            return std::nullopt;
        return TKyEscolhaCodigo{item.Seccionamento.Codigo, {item.Seccionamento.Nome, QString::number(item.Id)}};
    };
}

} // namespace buscaCodigo

namespace procuraCodigo {

TKyProcuraCodigo Empresa()
{
    return [](const Variant& c) { return achado(DM->Empresa_NomeUsual(c.toString())); };
}

TKyProcuraCodigo Agencia(bool RestringirSetor)
{
    return [RestringirSetor](const Variant& c) {
        return achado(DM->SeccionamentoAgencia_Nome(c.toString(), RestringirSetor));
    };
}

TKyProcuraCodigo Seccionamento(bool RestringirSetor)
{
    return
        [RestringirSetor](const Variant& c) { return achado(DM->Seccionamento_Nome(c.toString(), RestringirSetor)); };
}

TKyProcuraCodigo SecaoEstoque(bool RestringirSetor)
{
    return [RestringirSetor](const Variant& c) {
        return achado(DM->SeccionamentoEstoque_Nome(c.toString(), RestringirSetor));
    };
}

TKyProcuraCodigo Linha()
{
    return [](const Variant& c) { return achado(DM->Linha_Descricao(c.toString())); };
}

TKyProcuraCodigo Funcionario()
{
    return [](const Variant& c) { return achado(DM->Funcionario_NomeUsual(c.toString(), QString())); };
}

// The code goes in as the second argument of Funcionario_NomeUsual, where Funcionario passes it as
// the first; the position decides which of the employee's codes is matched.
TKyProcuraCodigo FuncionarioZVD()
{
    return [](const Variant& c) { return achado(DM->Funcionario_NomeUsual(QString(), c.toString())); };
}

// Should several products share a Codigo, the one with the lowest Id answers, so the result is
// stable between calls.
TKyProcuraCodigo Produto()
{
    return [](const Variant& c) {
        return achado(
            KyScalar(DM->Connection,
                     QStringLiteral("SELECT Descricao FROM Produto WHERE Codigo = :Codigo ORDER BY Id LIMIT 1"),
                     {{"Codigo", c}})
                .toString());
    };
}

TKyProcuraCodigo TipoBilhete()
{
    return [](const Variant& c) { return achado(DM->TipoBilhete_Descricao(c.toString())); };
}

// Does not use achado, since a blank plate must not read as an unknown code.
TKyProcuraCodigo VeiculoPlaca()
{
    return [](const Variant& c) -> std::optional<QStringList> {
        // IFNULL keeps two cases apart: a vehicle whose Placa is NULL gives an empty string, while
        // a null scalar is left to mean that no vehicle has the code.
        const Variant p =
            KyScalar(DM->Connection, QStringLiteral("SELECT IFNULL(Placa, '') FROM Veiculo WHERE Codigo = :C LIMIT 1"),
                     {{"C", c}});
        if (p.isNullOrUnassigned())
            return std::nullopt;
        return QStringList{p.toString().isEmpty() ? QStringLiteral(" ") : p.toString()};
    };
}

// Viagem is called at each look-up, so a change of trip is seen without binding again. Conexao is
// kept as a pointer and must outlive the binding; null means DM->Connection.
TKyProcuraCodigo ParadaViagem(std::function<int()> Viagem, SqlConnection* Conexao)
{
    return [Viagem = std::move(Viagem), Conexao](const Variant& c) -> std::optional<QStringList> {
        // A trip may pass the same section more than once; the stop with the smallest TempoTotal
        // is taken. With stops at 0 and 340, the one at 0 answers.
        auto q = KyOpenQuery(Conexao ? *Conexao : DM->Connection, QStringLiteral(R"(
            SELECT Seccionamento.Nome, ViagemItem.Id
              FROM ViagemItem
              JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
              JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
             WHERE ViagemItem.Viagem_Id = :Viagem_Id AND Seccionamento.Codigo = :Codigo
             ORDER BY ViagemItem.TempoTotal
             LIMIT 1)"),
                             {{"Viagem_Id", Viagem()}, {"Codigo", c}});
        if (q->IsEmpty())
            return std::nullopt;
        // Name and then the stop's Id, the same order as buscaCodigo::ParadaViagem.
        return QStringList{q->FieldAt(0).AsString(), q->FieldAt(1).AsString()};
    };
}

} // namespace procuraCodigo

namespace ligacaoCodigo {

TKyLigacaoCodigo Empresa(const char* Mensagem)
{
    return {.Procurar = procuraCodigo::Empresa(), .Buscar = buscaCodigo::Empresa(), .Mensagem = Mensagem};
}

// Shows the full name where Empresa shows the usual one. The query leaves out NULL names because
// the Consulta path takes any row as found; without that condition such a company would pass with
// a blank name.
TKyLigacaoCodigo EmpresaNomeCompleto(const char* Mensagem)
{
    return {.Consulta = "SELECT Pessoa.Nome FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id"
                        " WHERE PessoaEmpresa.Codigo = :Codigo AND Pessoa.Nome IS NOT NULL",
            .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                TEmpresa e;
                if (!GetBusca().Empresa(e, false))
                    return std::nullopt;
                return TKyEscolhaCodigo{e.Codigo, {e.Nome}};
            },
            .Mensagem = Mensagem,
            .Conexao = &DM->Connection};
}

TKyLigacaoCodigo Agencia(bool RestringirSetor, const char* Mensagem)
{
    return {.Procurar = procuraCodigo::Agencia(RestringirSetor),
            .Buscar = buscaCodigo::SeccionamentoAgencia(RestringirSetor),
            .Mensagem = Mensagem};
}

TKyLigacaoCodigo Seccionamento(bool RestringirSetor, const char* Mensagem)
{
    return {.Procurar = procuraCodigo::Seccionamento(RestringirSetor),
            .Buscar = buscaCodigo::Seccionamento(RestringirSetor),
            .Mensagem = Mensagem};
}

// BuscaRestrita governs the search button only; a typed code is looked up with the restriction on
// whatever its value.
TKyLigacaoCodigo SecaoEstoque(bool BuscaRestrita, const char* Mensagem)
{
    return {.Procurar = procuraCodigo::SecaoEstoque(true),
            .Buscar = buscaCodigo::SecaoEstoque(BuscaRestrita),
            .Mensagem = Mensagem};
}

TKyLigacaoCodigo Linha(const char* Mensagem)
{
    return {.Procurar = procuraCodigo::Linha(), .Buscar = buscaCodigo::Linha(), .Mensagem = Mensagem};
}

// Pairs with the search that gives the usual name alone, so a typed code and a chosen one fill the
// same edit with the same kind of name.
TKyLigacaoCodigo Funcionario(const char* Mensagem)
{
    return {
        .Procurar = procuraCodigo::Funcionario(), .Buscar = buscaCodigo::FuncionarioNomeUsual(), .Mensagem = Mensagem};
}

TKyLigacaoCodigo FuncionarioZVD(const char* Mensagem)
{
    return {.Procurar = procuraCodigo::FuncionarioZVD(), .Buscar = buscaCodigo::FuncionarioZVD(), .Mensagem = Mensagem};
}

TKyLigacaoCodigo Produto(const char* Mensagem)
{
    return {.Procurar = procuraCodigo::Produto(), .Buscar = buscaCodigo::Produto(), .Mensagem = Mensagem};
}

TKyLigacaoCodigo TipoBilhete(const char* Mensagem)
{
    return {.Procurar = procuraCodigo::TipoBilhete(), .Buscar = buscaCodigo::TipoBilhete(), .Mensagem = Mensagem};
}

TKyLigacaoCodigo VeiculoPlaca(const char* Mensagem)
{
    return {.Procurar = procuraCodigo::VeiculoPlaca(), .Buscar = buscaCodigo::VeiculoPlaca(), .Mensagem = Mensagem};
}

TKyLigacaoCodigo UF(const char* Mensagem)
{
    return {.Consulta = "SELECT Sigla, Nome FROM UF WHERE Sigla = :Codigo ORDER BY Id LIMIT 1",
            .Buscar = buscaCodigo::UF(),
            .Mensagem = Mensagem};
}

// The vehicle types accepted depend on what the Linha edit holds at the time of each look-up or
// search. The edit is kept by pointer and must outlive the binding.
TKyLigacaoCodigo TipoVeiculoDaLinha(const TKyEdit* Linha)
{
    return {.Procurar =
                [Linha](const Variant& Id) {
                    const QString linha = Linha->Text().trimmed();
                    // With no line typed, any vehicle type with that Id is found. With a line, the
                    // type must also be tied to it through one of its PrefixoLinha rows, so an
                    // existing type can still be unknown for that line.
                    const Variant d =
                        linha.isEmpty()
                            ? KyScalar(DM->Connection,
                                       QStringLiteral("SELECT Descricao_Empresa FROM TipoVeiculo WHERE Id = :Id"),
                                       {{"Id", Id}})
                            : KyScalar(DM->Connection, QStringLiteral(R"(
                            SELECT TipoVeiculo.Descricao_Empresa
                              FROM Linha
                              JOIN PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id
                              JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
                              JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
                             WHERE Linha.Codigo = :Linha AND TipoVeiculo.Id = :Id
                             LIMIT 1)"),
                                       {{"Linha", linha}, {"Id", Id}});
                    return achado(d.toString());
                },
            .Buscar = [Linha]() -> std::optional<TKyEscolhaCodigo> {
                const QString linha = Linha->Text().trimmed();
                // The search splits on the same test as the look-up, so both offer either all
                // types or those of the line.
                if (linha.isEmpty()) {
                    TTipoVeiculo t;
                    if (!GetBusca().TipoVeiculo(t, false))
                        return std::nullopt;
                    return TKyEscolhaCodigo{t.Id, {t.Descricao}};
                }
                TTipoVeiculoLinha t;
                if (!GetBusca().TipoVeiculoLinha(t, linha))
                    return std::nullopt;
                return TKyEscolhaCodigo{t.TipoVeiculo.Id, {t.TipoVeiculo.Descricao}};
            }};
}

// The eCliente condition makes the Id of a person who is not a client an unknown code.
TKyLigacaoCodigo Cliente(const char* Mensagem)
{
    return {.Consulta = "SELECT Nome FROM Pessoa WHERE Id = :Codigo AND eCliente = 1",
            .Buscar = buscaCodigo::Cliente(),
            .Mensagem = Mensagem,
            .Conexao = &DM->Connection};
}

TKyLigacaoCodigo PoderConcedente(const char* Mensagem)
{
    return {.Consulta = "SELECT Descricao FROM PoderConcedente WHERE Id = :Codigo",
            .Buscar = buscaCodigo::PoderConcedente(),
            .Mensagem = Mensagem};
}

TKyLigacaoCodigo CarroTransitoMotivo(const char* Mensagem)
{
    return {.Consulta = "SELECT Descricao FROM CarroTransitoMotivo WHERE Id = :Codigo",
            .Buscar = buscaCodigo::CarroTransitoMotivo(),
            .Mensagem = Mensagem};
}

// Viagem is copied into both halves rather than moved, since each calls it on its own; moving it
// into the first would leave the second without a usable function.
TKyLigacaoCodigo ParadaViagem(std::function<int()> Viagem, const char* Mensagem)
{
    return {.Procurar = procuraCodigo::ParadaViagem(Viagem),
            .Buscar = buscaCodigo::ParadaViagem(Viagem),
            .Mensagem = Mensagem};
}

} // namespace ligacaoCodigo

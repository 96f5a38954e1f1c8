/*
 * Works out which seats of a trip, or of a schedule on a date, can be sold between Embarque and
 * Desembarque. Executar loads the stops, the seat map and whatever holds seats, then gives each
 * seat of the map one state. Stretches are compared by the position of their stops in FSeccLista,
 * so the stops must be loaded in travel order. The result stays in FVizoPoltrona and
 * FMarcacaoLista, which the counting method, AprovIdeal and RetornoZVD read, so those need a
 * finished run. The connection, the stretch and the agency must be set before the run.
 */
#include "KyVizoLugarTS.h"

#include "Formats.h"
#include "KyHorarioTS.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"

#include <QSet>

namespace {

// The loaders raise these when a row they depend on is absent. The code after each check reads the
// row or uses the list without testing again, so it relies on the raise leaving the method.
const QString SHorarioNaoEncontrado = QStringLiteral("Horário não encontrado: %d");
const QString SViagemNaoEncontrada = QStringLiteral("Viagem não encontrada: %d");
const QString SVizoNaoCadastrado = QStringLiteral("Vizo de poltronas não cadastrado: %d");
const QString SVizoSemPoltronas = QStringLiteral("Vizo de poltronas sem poltronas: %d");
const QString SVizoSemTipoVeiculo = QStringLiteral("Vizo de poltronas sem tipo de veículo: %d");
const QString SVeiculoSemVizo = QStringLiteral("O veículo %s está sem vizo de poltronas.");

} // namespace

// A stop that ends one stretch of the line and begins the next has a kilometre row in each: only
// the first stretch's counts. Follows a join of LinhaKmTempo through ItinerarioLinhaRota.
static const QString SPrimeiroTrechoDaParada = QStringLiteral(R"(
           AND NOT EXISTS(SELECT 1
                            FROM ItinerarioLinhaRota AS TrechoAnterior
                            JOIN LinhaKmTempo AS KmAnterior ON KmAnterior.ItinerarioLinhaRota_Id = TrechoAnterior.Id
                           WHERE TrechoAnterior.Linha_Id = ItinerarioLinhaRota.Linha_Id
                             AND TrechoAnterior.Id < ItinerarioLinhaRota.Id
                             AND KmAnterior.ComplementoRota_Id = LinhaKmTempo.ComplementoRota_Id
                             AND KmAnterior.Sentido = LinhaKmTempo.Sentido))");

// The stops of a schedule in force on the date, in the line's kilometre order in its direction.
// The tables are joined in the order written: a validity period shared by many stops must not lead.
const QString SKyParadasHorario = QStringLiteral(R"(
    SELECT STRAIGHT_JOIN Seccionamento.Id, Seccionamento.Codigo, Seccionamento.Nome, LinhaKmTempo.KmPercurso,
           HorarioItem.Id AS HorarioItem_Id
      FROM Horario
      JOIN HorarioItem ON HorarioItem.Horario_Id = Horario.Id
      JOIN HorarioItemDetalhe ON HorarioItemDetalhe.HorarioItem_Id = HorarioItem.Id
      JOIN Vigencia ON Vigencia.Id = HorarioItemDetalhe.Vigencia_Id
      JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id
      JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
      JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
      JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
           AND LinhaKmTempo.ComplementoRota_Id = HorarioItem.ComplementoRota_Id
           AND LinhaKmTempo.Sentido = Horario.Sentido)")
                                  + SPrimeiroTrechoDaParada + QStringLiteral(R"(
     WHERE Horario.Id = :Horario_Id
       AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= :DataSaida)
       AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= :DataSaida)
       AND NOT EXISTS(SELECT 1 FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)
     ORDER BY LinhaKmTempo.KmPercurso, HorarioItem.Id)");

namespace {

// A validity period that covers the departure date and was not cancelled.
const QString SVigenciaCobre = QStringLiteral(R"(
       AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= :DataSaida)
       AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= :DataSaida)
       AND NOT EXISTS(SELECT 1 FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id))");

// True for the four grades a seat gets when some marking touches it but none holds it on the
// requested stretch. The test is a range, so the grades must stay together in the enumeration,
// from mlAprovOtimo to mlAprovMinimo.
bool Graduada(TKyVizoLugarPoltronaSituacao s)
{
    return s >= mlAprovOtimo && s <= mlAprovMinimo;
}

// States a sold ticket gives; a later marking never makes such a seat available again.
bool Vendida(TKyVizoLugarPoltronaSituacao s)
{
    // Another range over the enumeration: a state declared between these two counts as sold, and
    // moving either end changes which markings CalcularSituacoes refuses to overwrite.
    return s >= mlVendida && s <= mlPassAcoesPromocionais;
}

// Gives the single character that stands for a seat in RetornoZVD. Several states share a letter,
// so the text cannot be turned back into states: the four grades all give A. A state without a
// case, mlLivre among them, gives #.
QChar Letra(TKyVizoLugarPoltronaSituacao s)
{
    switch (s) {
    case mlCota:
    case mlCamaMotorista: return QLatin1Char('C');
    case mlAprovOtimo:
    case mlAprovBom:
    case mlAprovMedio:
    case mlAprovMinimo: return QLatin1Char('A');
    case mlVendida: return QLatin1Char('V');
    case mlPassIdoso: return QLatin1Char('I');
    case mlPassDeficiente: return QLatin1Char('D');
    case mlALPReserva:
    case mlResNaoDisp: return QLatin1Char('P');
    case mlResDisp: return QLatin1Char('R');
    default: return QLatin1Char('#');
    }
}

// Maps the type text of a special seat row to the state of a free seat of that type. The three
// "Espaço" kinds at the end share one state, and a text that matches nothing here falls through to
// mlReservaIdoso.
TKyVizoLugarPoltronaSituacao SituacaoEspecial(const QString& tipo)
{
    if (TextEquals(tipo, QStringLiteral("Deficiente")))
        return mlReservaDeficiente;
    if (TextEquals(tipo, QStringLiteral("Jovem")))
        return mlReservaJovem;
    if (TextEquals(tipo, QStringLiteral("Espaço mulher")))
        return mlEspacoMulher;
    if (TextEquals(tipo, QStringLiteral("Ação promocional")))
        return mlReservaAcaoPromocional;
    if (TextEquals(tipo, QStringLiteral("Espaço panorâmico")) || TextEquals(tipo, QStringLiteral("Espaço econômico"))
        || TextEquals(tipo, QStringLiteral("Espaço confort")))
        return mlPoltronaEspacoEspecial;
    return mlReservaIdoso;
}

} // namespace

// ---- Items and lists ----

void TKyVizoLugarSecc::Assign(const TKyObjectListItem& source)
{
    // The Assign methods of the items share this pattern: a source of another class fails the cast
    // and the target keeps its values, with no error.
    if (const auto* s = dynamic_cast<const TKyVizoLugarSecc*>(&source)) {
        Codigo = s->Codigo;
        Nome = s->Nome;
    }
}

TKyVizoLugarSecc* TKyVizoLugarSeccLista::BuscarCodigo(const QString& Codigo) const
{
    return FirstItem<TKyVizoLugarSecc>(*this, [&](const TKyVizoLugarSecc& s) { return s.Codigo == Codigo; });
}

// The index returned is the stop's place in travel order, and the stretch comparisons in this
// engine are made on it. With stops A, B, C the code of C gives 2. A code that is not in the list
// gives -1, and a repeated code gives its first place.
int TKyVizoLugarSeccLista::PosicaoCodigo(const QString& Codigo) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->Codigo == Codigo)
            return i;
    return -1;
}

TKyVizoLugarMarcacaoLista* TKyVizoLugarMarcacao::MarcacaoLista() const
{
    // The cast is unchecked, so a marking may be owned by no other kind of list than
    // TKyVizoLugarMarcacaoLista.
    return static_cast<TKyVizoLugarMarcacaoLista*>(List());
}

TKyVizoLugar* TKyVizoLugarMarcacao::VizoLugar() const
{
    return MarcacaoLista() ? MarcacaoLista()->VizoLugar() : nullptr;
}

// Tells whether a stop lies strictly inside the marking's stretch. With stops A, B, C, D and a
// marking from A to D, B and C give true while A and D give false. A marking outside a list has no
// engine to supply the stops and gives false, as does a code that is not a stop.
bool TKyVizoLugarMarcacao::ContemCodigo(const QString& Codigo) const
{
    const TKyVizoLugar* v = VizoLugar();
    if (!v)
        return false;
    const TKyVizoLugarSeccLista& s = v->SeccLista();
    const int p = s.PosicaoCodigo(Codigo);
    return p > s.PosicaoCodigo(Embarque) && p < s.PosicaoCodigo(Desembarque);
}

void TKyVizoLugarMarcacao::Assign(const TKyObjectListItem& source)
{
    if (const auto* s = dynamic_cast<const TKyVizoLugarMarcacao*>(&source)) {
        Poltrona = s->Poltrona;
        Tipo = s->Tipo;
        Agencia = s->Agencia;
        Embarque = s->Embarque;
        Desembarque = s->Desembarque;
        Passageiro = s->Passageiro;
        Bilhete = s->Bilhete;
        DataViagem = s->DataViagem;
        HoraViagem = s->HoraViagem;
    }
}

void TKyVizoLugarCota::Assign(const TKyObjectListItem& source)
{
    if (const auto* s = dynamic_cast<const TKyVizoLugarCota*>(&source)) {
        Codigo = s->Codigo;
        Nome = s->Nome;
        Poltrona = s->Poltrona;
    }
}

void TKyVizoLugarVizoPoltronaItem::Assign(const TKyObjectListItem& source)
{
    // Situacao and TipoVendaBilhete are left out of the copy: a copied map carries the layout
    // alone. CalcularSituacoes fills the states after the last copy of a run, so copying a map
    // later would lose them.
    if (const auto* s = dynamic_cast<const TKyVizoLugarVizoPoltronaItem*>(&source)) {
        Numero = s->Numero;
        Linha = s->Linha;
        Coluna = s->Coluna;
        Andar = s->Andar;
    }
}

// Wider than the count in QuantidadePoltronaLivre: it also accepts a reservation this agency may
// use and the seats set aside for special types. The last test is a range, so it depends on the
// order of the enumeration between mlReservaJovem and mlPoltronaEspacoEspecial.
bool TKyVizoLugarVizoPoltronaItem::Disponivel() const
{
    return Situacao == mlLivre || Graduada(Situacao) || Situacao == mlResDisp
           || (Situacao >= mlReservaJovem && Situacao <= mlPoltronaEspacoEspecial);
}

bool TKyVizoLugarVizoPoltronaItem::Aproveitamento() const
{
    return Graduada(Situacao);
}

// Finds a seat by its number, not by its index: numbers may have gaps, and AplicarVizoTrecho may
// have removed seats. Callers must expect null.
TKyVizoLugarVizoPoltronaItem* TKyVizoLugarVizoPoltronaItemLista::Buscar(int Numero) const
{
    return FirstItem<TKyVizoLugarVizoPoltronaItem>(
        *this, [&](const TKyVizoLugarVizoPoltronaItem& p) { return p.Numero == Numero; });
}

int TKyVizoLugarVizoPoltronaItemLista::MaiorNumero() const
{
    // Starting from 0 means an empty map gives 0, and loops that run from 1 to this number then do
    // nothing.
    int maior = 0;
    for (int i = 0; i < Count(); ++i)
        maior = std::max(maior, GetItem(i)->Numero);
    return maior;
}

void TKyVizoLugarVizoPoltronaTipoVeiculo::Assign(const TKyObjectListItem& source)
{
    if (const auto* s = dynamic_cast<const TKyVizoLugarVizoPoltronaTipoVeiculo*>(&source)) {
        TipoVeiculo = s->TipoVeiculo;
        PoltronaInicial = s->PoltronaInicial;
    }
}

// Finds the vehicle type of a seat in a map that mixes types: the row with the highest starting
// seat that does not pass the seat asked for. With rows starting at 1 and 13, seat 12 belongs to
// the first and seat 13 to the second. Rows starting below 1 are ignored, and null comes back when
// no row fits. The pointer refers into the list item, so it must not outlive it.
const TKyVizoLugarTipoVeiculo* TKyVizoLugarVizoPoltronaTipoVeiculoLista::BuscarCategoria(int Poltrona) const
{
    const TKyVizoLugarVizoPoltronaTipoVeiculo* achado = nullptr;
    for (int i = 0; i < Count(); ++i) {
        const TKyVizoLugarVizoPoltronaTipoVeiculo* t = GetItem(i);
        if (t->PoltronaInicial >= 1 && t->PoltronaInicial <= Poltrona
            && (!achado || t->PoltronaInicial > achado->PoltronaInicial))
            achado = t;
    }
    return achado ? &achado->TipoVeiculo : nullptr;
}

void TKyVizoLugarVizoPoltrona::Clear()
{
    Id = 0;
    Descricao.clear();
    TipoVeiculoMisto = false;
    ItemLista.Clear();
    TipoVeiculoLista.Clear();
}

void TKyVizoLugarVizoPoltrona::Assign(const TKyVizoLugarVizoPoltrona& Source)
{
    // A map given to itself is left alone, so the lists below are never asked to copy from
    // themselves.
    if (&Source == this)
        return;
    Id = Source.Id;
    Descricao = Source.Descricao;
    TipoVeiculoMisto = Source.TipoVeiculoMisto;
    ItemLista.Assign(Source.ItemLista);
    TipoVeiculoLista.Assign(Source.TipoVeiculoLista);
}

void TKyVizoLugarVeiculo::Assign(const TKyObjectListItem& source)
{
    if (const auto* s = dynamic_cast<const TKyVizoLugarVeiculo*>(&source)) {
        Id = s->Id;
        Codigo = s->Codigo;
        Placa = s->Placa;
        AnoChassi = s->AnoChassi;
        Secc_Codigo = s->Secc_Codigo;
        VizoPoltrona.Assign(s->VizoPoltrona);
    }
}

TKyVizoLugarVeiculo* TKyVizoLugarVeiculoLista::BuscarId(int Id) const
{
    return FirstItem<TKyVizoLugarVeiculo>(*this, [&](const TKyVizoLugarVeiculo& v) { return v.Id == Id; });
}

void TKyVizoLugarItinerario::Assign(const TKyObjectListItem& source)
{
    if (const auto* s = dynamic_cast<const TKyVizoLugarItinerario*>(&source)) {
        Embarque = s->Embarque;
        Desembarque = s->Desembarque;
    }
}

void TKyVizoLugarCamaMotorista::Assign(const TKyObjectListItem& source)
{
    if (const auto* s = dynamic_cast<const TKyVizoLugarCamaMotorista*>(&source)) {
        Poltrona = s->Poltrona;
        ItinerarioLista.Assign(s->ItinerarioLista);
    }
}

void TKyVizoLugarPoltronaEspecial::Assign(const TKyObjectListItem& source)
{
    if (const auto* s = dynamic_cast<const TKyVizoLugarPoltronaEspecial*>(&source)) {
        Tipo = s->Tipo;
        Quantidade = s->Quantidade;
        Poltrona = s->Poltrona;
        TipoBilhete_Codigo = s->TipoBilhete_Codigo;
        TipoBilhete_Descricao = s->TipoBilhete_Descricao;
    }
}

int TKyVizoLugarPoltronaEspecialLista::BuscarQuantidade(const QString& Tipo) const
{
    // Gives the quantity of the first row whose type text is equal, without adding up further rows
    // of that type, and 0 when there is none.
    const auto* e = FirstItem<TKyVizoLugarPoltronaEspecial>(*this, [&](const auto& x) { return x.Tipo == Tipo; });
    return e ? e->Quantidade : 0;
}

void TKyVizoLugarPoltronaBloqueada::Assign(const TKyObjectListItem& source)
{
    if (const auto* s = dynamic_cast<const TKyVizoLugarPoltronaBloqueada*>(&source)) {
        Tipo = s->Tipo;
        Quantidade = s->Quantidade;
        Poltrona = s->Poltrona;
    }
}

int TKyVizoLugarPoltronaBloqueadaLista::BuscarQuantidade(const QString& Tipo) const
{
    const auto* b = FirstItem<TKyVizoLugarPoltronaBloqueada>(*this, [&](const auto& x) { return x.Tipo == Tipo; });
    return b ? b->Quantidade : 0;
}

// ---- The engine ----

TKyVizoLugar::TKyVizoLugar() : FMarcacaoLista(this) {}

TKyVizoLugar::~TKyVizoLugar() = default;

// Choosing a schedule drops the trip, because Executar takes the trip path whenever FViagem_Id is
// not 0 and would otherwise ignore the new schedule.
void TKyVizoLugar::setHorario_Id(int Value)
{
    FHorario_Id = Value;
    FViagem_Id = 0;
}

void TKyVizoLugar::setViagem_Id(int Value)
{
    // Once a trip has been set, FHorario_Id may be the one CarregarViagem read from it, so it must
    // not survive the change. When no trip was set, the schedule stays until the new trip's own
    // replaces it. Setting 0 after trip 7 therefore leaves both ids at 0.
    if (FViagem_Id != 0)
        FHorario_Id = 0;
    FViagem_Id = Value;
}

// The order of the steps matters. AplicarVizoTrecho needs the stops and vehicles, and it must
// remove seats before states are given. CalcularSituacoes needs all the lists of what holds seats.
// CarregarAproveitamento comes last because it refines the grades that CalcularSituacoes has just
// set, and CalcularSituacoes starts by resetting every seat.
void TKyVizoLugar::Executar()
{
    // Results of an earlier run are dropped so the engine can be used again. The lists of driver
    // beds and special seats are cleared by their own loaders. Emptying the map cache makes each
    // run read the layouts from the database again.
    FSeccLista.Clear();
    FVeiculoLista.Clear();
    FMarcacaoLista.Clear();
    FCotaLista.Clear();
    FVizoPoltrona.Clear();
    FVizoCache.clear();
    // Vehicles are loaded for a trip alone. On the schedule path FVeiculoLista stays empty, so
    // AplicarVizoTrecho finds no vehicle and keeps the schedule's map.
    if (FViagem_Id != 0) {
        CarregarViagem();
        CarregarVeiculos();
    } else {
        CarregarHorario();
    }
    AplicarVizoTrecho();
    CarregarMarcacoes();
    CarregarCotas();
    CarregarCamasMotorista();
    CarregarPoltronasEspeciais();
    CalcularSituacoes();
    CarregarAproveitamento();
}

// Fills the engine from the schedule when there is no trip. DataSaida is not read here: the caller
// must have set it, since it selects the stops in force on that date and later the quotas.
void TKyVizoLugar::CarregarHorario()
{
    SqlConnection& c = RequireConnection(Connection);
    FSeccLista.Clear();
    auto q = KyOpenQuery(c, QStringLiteral(R"(
        SELECT Horario.HoraSaida, Horario.Sentido, Horario.TipoVeiculo_Id, Horario.VizoPoltrona_Id,
               Linha.Codigo AS Linha, PessoaEmpresa.Codigo AS Empresa
          FROM Horario
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN Pessoa ON Pessoa.Id = Linha.Pessoa_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id
         WHERE Horario.Id = :Horario_Id)"),
                         {{"Horario_Id", FHorario_Id}});
    if (q->IsEmpty())
        RaiseErrorFmt(SHorarioNaoEncontrado, {FHorario_Id});
    HoraSaida = q->FieldByName("HoraSaida").AsDateTime();
    // Any text other than "Ida" is taken as the return direction.
    Sentido = TextEquals(q->FieldByName("Sentido").AsString(), QStringLiteral("Ida")) ? mlIda : mlVolta;
    Linha = q->FieldByName("Linha").AsString();
    Empresa = q->FieldByName("Empresa").AsString();
    const int tipoVeiculo = q->FieldByName("TipoVeiculo_Id").AsInteger();
    const int vizo = q->FieldByName("VizoPoltrona_Id").AsInteger();
    // The ids were copied to locals above because no field of q can be read after this.
    q.reset();
    CarregarTipoVeiculo(tipoVeiculo);
    CarregarVizoPoltrona(vizo, FVizoPoltrona);

    // The query sorts by kilometre in the schedule's direction, and adding the rows in that order
    // makes the list index the travel order that PosicaoCodigo reports.
    auto p = KyOpenQuery(c, SKyParadasHorario, {{"Horario_Id", FHorario_Id}, {"DataSaida", DataSaida, ftDate}});
    for (; !p->Eof(); p->Next()) {
        TKyVizoLugarSecc* s = FSeccLista.Add();
        s->Codigo = p->FieldByName("Codigo").AsString();
        s->Nome = p->FieldByName("Nome").AsString();
    }
}

// Fills the engine from the trip's own row, overwriting DataSaida, HoraSaida and FHorario_Id with
// what is stored. The stops come from the trip's items and not from the schedule.
void TKyVizoLugar::CarregarViagem()
{
    SqlConnection& c = RequireConnection(Connection);
    // The map set on the trip wins, and IFNULL falls back to the schedule's when the trip has
    // none. This is the starting map: AplicarVizoTrecho may replace it with that of the vehicle in
    // service.
    auto q = KyOpenQuery(c, QStringLiteral(R"(
        SELECT Viagem.Horario_Id, Viagem.DataSaida, Viagem.HoraSaida, Viagem.TipoVeiculo_Id, Horario.Sentido,
               Horario.VendaMultiplasTarifas, Linha.Codigo AS Linha, PessoaEmpresa.Codigo AS Empresa,
               IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id) AS VizoPoltrona_Id
          FROM Viagem
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN Pessoa ON Pessoa.Id = Linha.Pessoa_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id
         WHERE Viagem.Id = :Viagem_Id)"),
                         {{"Viagem_Id", FViagem_Id}});
    if (q->IsEmpty())
        RaiseErrorFmt(SViagemNaoEncontrada, {FViagem_Id});
    // CarregarCotas looks quotas up by schedule even for a trip, so this id has to be filled
    // before it runs.
    FHorario_Id = q->FieldByName("Horario_Id").AsInteger();
    DataSaida = q->FieldByName("DataSaida").AsDateTime();
    HoraSaida = q->FieldByName("HoraSaida").AsDateTime();
    Sentido = TextEquals(q->FieldByName("Sentido").AsString(), QStringLiteral("Ida")) ? mlIda : mlVolta;
    Linha = q->FieldByName("Linha").AsString();
    Empresa = q->FieldByName("Empresa").AsString();
    VendaMultiplasTarifas = q->FieldByName("VendaMultiplasTarifas").AsInteger();
    const int tipoVeiculo = q->FieldByName("TipoVeiculo_Id").AsInteger();
    const int vizo = q->FieldByName("VizoPoltrona_Id").AsInteger();
    q.reset();
    CarregarTipoVeiculo(tipoVeiculo);
    CarregarVizoPoltrona(vizo, FVizoPoltrona);

    // Equal times keep the order the stops were written in.
    auto p = KyOpenQuery(c, QStringLiteral(R"(
        SELECT Seccionamento.Codigo, Seccionamento.Nome
          FROM ViagemItem
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         WHERE ViagemItem.Viagem_Id = :Viagem_Id
         ORDER BY ViagemItem.TempoTotal, ViagemItem.Id)"),
                         {{"Viagem_Id", FViagem_Id}});
    for (; !p->Eof(); p->Next()) {
        TKyVizoLugarSecc* s = FSeccLista.Add();
        s->Codigo = p->FieldByName("Codigo").AsString();
        s->Nome = p->FieldByName("Nome").AsString();
    }
}

// Starts from an empty value so nothing of an earlier type remains. A type that is not found is no
// error, unlike an absent map: the id is kept and the texts stay empty.
void TKyVizoLugar::CarregarTipoVeiculo(int Id)
{
    FTipoVeiculo = TKyVizoLugarTipoVeiculo();
    FTipoVeiculo.Id = Id;
    auto q = KyOpenQuery(RequireConnection(Connection),
                         QStringLiteral("SELECT Descricao_Empresa, CategoriaZVD FROM TipoVeiculo WHERE Id = :Id"),
                         {{"Id", Id}});
    if (!q->IsEmpty()) {
        FTipoVeiculo.DescricaoEmpresa = q->FieldByName("Descricao_Empresa").AsString();
        FTipoVeiculo.CategoriaZVD = q->FieldByName("CategoriaZVD").AsString();
    }
}

// Loads a seat map with its seats and vehicle types into Destino, reading each id from the
// database once per run, since several vehicles may share a map. Destino gets its own copy, so
// AplicarVizoTrecho can delete seats from FVizoPoltrona without changing the cached map or a
// vehicle's.
void TKyVizoLugar::CarregarVizoPoltrona(int Id, TKyVizoLugarVizoPoltrona& Destino)
{
    if (auto achado = FVizoCache.find(Id); achado != FVizoCache.end()) {
        Destino.Assign(*achado->second);
        return;
    }
    SqlConnection& c = RequireConnection(Connection);
    auto vizo = std::make_unique<TKyVizoLugarVizoPoltrona>();
    auto q = KyOpenQuery(c, QStringLiteral("SELECT Descricao, TipoVeiculoMisto FROM VizoPoltrona WHERE Id = :Id"),
                         {{"Id", Id}});
    if (q->IsEmpty())
        RaiseErrorFmt(SVizoNaoCadastrado, {Id});
    vizo->Id = Id;
    vizo->Descricao = q->FieldByName("Descricao").AsString();
    vizo->TipoVeiculoMisto = q->FieldByName("TipoVeiculoMisto").AsInteger() == 1;

    auto itens = KyOpenQuery(c, QStringLiteral(R"(
        SELECT Numero, Linha, Coluna, Andar
          FROM VizoPoltronaItem
         WHERE VizoPoltrona_Id = :VizoPoltrona_Id
         ORDER BY Numero)"),
                             {{"VizoPoltrona_Id", Id}});
    // A map without seats is refused here, and one without vehicle types below, so a map that was
    // loaded has at least one row of each.
    if (itens->IsEmpty())
        RaiseErrorFmt(SVizoSemPoltronas, {Id});
    for (; !itens->Eof(); itens->Next()) {
        TKyVizoLugarVizoPoltronaItem* p = vizo->ItemLista.Add();
        p->Numero = itens->FieldByName("Numero").AsInteger();
        p->Linha = itens->FieldByName("Linha").AsInteger();
        p->Coluna = itens->FieldByName("Coluna").AsInteger();
        p->Andar = itens->FieldByName("Andar").AsInteger();
    }

    auto tipos = KyOpenQuery(c, QStringLiteral(R"(
        SELECT TipoVeiculo.Id, TipoVeiculo.Descricao_Empresa, TipoVeiculo.CategoriaZVD, VizoPoltronaTipoVeiculo.PoltronaInicial
          FROM VizoPoltronaTipoVeiculo
          JOIN TipoVeiculo ON TipoVeiculo.Id = VizoPoltronaTipoVeiculo.TipoVeiculo_Id
         WHERE VizoPoltronaTipoVeiculo.VizoPoltrona_Id = :VizoPoltrona_Id
         ORDER BY VizoPoltronaTipoVeiculo.PoltronaInicial)"),
                             {{"VizoPoltrona_Id", Id}});
    if (tipos->IsEmpty())
        RaiseErrorFmt(SVizoSemTipoVeiculo, {Id});
    for (; !tipos->Eof(); tipos->Next()) {
        TKyVizoLugarVizoPoltronaTipoVeiculo* t = vizo->TipoVeiculoLista.Add();
        t->TipoVeiculo.Id = tipos->FieldByName("Id").AsInteger();
        t->TipoVeiculo.DescricaoEmpresa = tipos->FieldByName("Descricao_Empresa").AsString();
        t->TipoVeiculo.CategoriaZVD = tipos->FieldByName("CategoriaZVD").AsString();
        t->PoltronaInicial = tipos->FieldByName("PoltronaInicial").AsInteger();
    }
    // Destino and the cache are written after every check has passed. An error on the way leaves
    // Destino as it was and puts no half-read map in the cache. The copy has to come before the
    // move, which empties vizo.
    Destino.Assign(*vizo);
    FVizoCache[Id] = std::move(vizo);
}

// Lists the trip's vehicles that were not cancelled, each with the stop where it enters service
// and its own map. They come in kilometre order, on which the early exits of AplicarVizoTrecho
// depend. The filter on the first stretch keeps a vehicle from appearing twice when its stop joins
// two stretches of the line.
void TKyVizoLugar::CarregarVeiculos()
{
    auto q = KyOpenQuery(RequireConnection(Connection),
                         QStringLiteral(R"(
        SELECT Veiculo.Id, Veiculo.Codigo, Veiculo.Placa, Veiculo.AnoChassi, Veiculo.VizoPoltrona_Id,
               Seccionamento.Codigo AS Secc_Codigo
          FROM Viagem
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id
          JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id
          JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
          JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
               AND LinhaKmTempo.Sentido = Horario.Sentido)")
                             + SPrimeiroTrechoDaParada + QStringLiteral(R"(
         WHERE Viagem.Id = :Viagem_Id
           AND NOT EXISTS(SELECT 1 FROM ViagemVeiculoCancel WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
         ORDER BY LinhaKmTempo.KmPercurso, ViagemVeiculo.Id)"),
                         {{"Viagem_Id", FViagem_Id}});
    for (; !q->Eof(); q->Next()) {
        TKyVizoLugarVeiculo* v = FVeiculoLista.Add();
        v->Id = q->FieldByName("Id").AsInteger();
        v->Codigo = q->FieldByName("Codigo").AsString();
        v->Placa = q->FieldByName("Placa").AsString();
        v->AnoChassi = q->FieldByName("AnoChassi").AsInteger();
        v->Secc_Codigo = q->FieldByName("Secc_Codigo").AsString();
        const int vizo = q->FieldByName("VizoPoltrona_Id").AsInteger();
        // A vehicle without a map stops the whole run, because the seats common to the stretch
        // could not be worked out without it.
        if (vizo == 0)
            RaiseErrorFmt(SVeiculoSemVizo, {v->Codigo});
        CarregarVizoPoltrona(vizo, v->VizoPoltrona);
    }
}

// Reduces the map to the seats that exist in every vehicle used on the requested stretch, so a
// passenger can keep one number through a change of vehicle. Take stops A, B, C, D with vehicles
// entering at A and C. From B to D the map is that of the first vehicle less the numbers the
// second lacks. From B to C the second is not used and the first map stays whole.
void TKyVizoLugar::AplicarVizoTrecho()
{
    const int a = FSeccLista.PosicaoCodigo(Embarque);
    const int b = FSeccLista.PosicaoCodigo(Desembarque);
    // With an unknown stop, or a stretch that does not go forward, the map loaded from the trip or
    // schedule stays as it is.
    if (a < 0 || b < 0 || a >= b)
        return;
    int embarque = -1;
    for (int i = 0; i < FVeiculoLista.Count(); ++i) {
        // Looks for the last vehicle that enters service at or before the boarding stop. The list
        // is in travel order, so the first one beyond it ends the search. Of two vehicles at the
        // same stop the later row is chosen.
        if (FSeccLista.PosicaoCodigo(FVeiculoLista.GetItem(i)->Secc_Codigo) > a)
            break;
        embarque = i;
    }
    if (embarque < 0)
        return;
    FVizoPoltrona.Assign(FVeiculoLista.GetItem(embarque)->VizoPoltrona);
    TKyVizoLugarVizoPoltronaItemLista& itens = FVizoPoltrona.ItemLista;
    for (int i = embarque; i < FVeiculoLista.Count(); ++i) {
        const TKyVizoLugarVeiculo* v = FVeiculoLista.GetItem(i);
        // A vehicle that enters at the alighting stop or later does not carry this passenger, so
        // neither it nor those after it remove seats.
        if (i > embarque && FSeccLista.PosicaoCodigo(v->Secc_Codigo) >= b)
            break;
        // Runs from the end so that a deletion does not shift the seats still to be checked.
        for (int p = itens.Count() - 1; p >= 0; --p)
            if (!v->VizoPoltrona.ItemLista.Existe(itens.GetItem(p)->Numero))
                itens.Delete(p);
    }
}

// Loads the seats held for other agencies on the departure date. The requesting agency's own quota
// is filtered out in the query, so those seats stay free for it. A seat returned twice does no
// harm, since CalcularSituacoes marks a quota on a free seat and the second row no longer finds it
// free.
void TKyVizoLugar::CarregarCotas()
{
    FCotaLista.Clear();
    auto q = KyOpenQuery(RequireConnection(Connection),
                         QStringLiteral(R"(
        SELECT Agencia.Codigo, Agencia.Nome, HorarioCotaItem.Poltrona
          FROM HorarioCota
          JOIN HorarioCotaItem ON HorarioCotaItem.HorarioCota_Id = HorarioCota.Id
          JOIN HorarioCotaVigencia ON HorarioCotaVigencia.HorarioCota_Id = HorarioCota.Id
          JOIN Vigencia ON Vigencia.Id = HorarioCotaVigencia.Vigencia_Id
          JOIN Seccionamento AS Agencia ON Agencia.Id = HorarioCota.Seccionamento_Id_Agencia
         WHERE HorarioCota.Horario_Id = :Horario_Id
           AND Agencia.Codigo <> :Agencia)")
                             + SVigenciaCobre + QStringLiteral(R"(
         ORDER BY HorarioCota.Id, HorarioCotaItem.Poltrona)"),
                         {{"Horario_Id", FHorario_Id}, {"Agencia", Agencia}, {"DataSaida", DataSaida, ftDate}});
    for (; !q->Eof(); q->Next()) {
        TKyVizoLugarCota* cota = FCotaLista.Add();
        cota->Codigo = q->FieldByName("Codigo").AsString();
        cota->Nome = q->FieldByName("Nome").AsString();
        cota->Poltrona = q->FieldByName("Poltrona").AsInteger();
    }
}

// Loads the driver's beds from the trip's tables when there is a trip, and otherwise from the
// schedule's. The two queries return the same columns, so one loop reads either.
void TKyVizoLugar::CarregarCamasMotorista()
{
    FCamaMotoristaLista.Clear();
    const bool viagem = FViagem_Id != 0;
    // The beds with their stretches in one read: a bed without stretch comes as one row of NULLs.
    const QString sql = viagem ? QStringLiteral(R"(
        SELECT Cama.Id, Cama.Poltrona, Trecho.Id AS Trecho_Id, SeccEmbarque.Codigo AS Embarque_Codigo,
               SeccDesembarque.Codigo AS Desembarque_Codigo
          FROM ViagemCamaMotorista AS Cama
          LEFT JOIN ViagemCamaMotoristaTrecho AS Trecho ON Trecho.ViagemCamaMotorista_Id = Cama.Id
          LEFT JOIN Seccionamento AS SeccEmbarque ON SeccEmbarque.Id = Trecho.Embarque_Id
          LEFT JOIN Seccionamento AS SeccDesembarque ON SeccDesembarque.Id = Trecho.Desembarque_Id
         WHERE Cama.Viagem_Id = :Id
         ORDER BY Cama.Id, Trecho.Id)")
                               : QStringLiteral(R"(
        SELECT Cama.Id, Cama.Poltrona, Trecho.Id AS Trecho_Id, SeccEmbarque.Codigo AS Embarque_Codigo,
               SeccDesembarque.Codigo AS Desembarque_Codigo
          FROM HorarioCamaMotorista AS Cama
          LEFT JOIN HorarioCamaMotoristaTrecho AS Trecho ON Trecho.HorarioCamaMotorista_Id = Cama.Id
          LEFT JOIN Seccionamento AS SeccEmbarque ON SeccEmbarque.Id = Trecho.Embarque_Id
          LEFT JOIN Seccionamento AS SeccDesembarque ON SeccDesembarque.Id = Trecho.Desembarque_Id
         WHERE Cama.Horario_Id = :Id
         ORDER BY Cama.Id, Trecho.Id)");
    auto q = KyOpenQuery(RequireConnection(Connection), sql, {{"Id", viagem ? FViagem_Id : FHorario_Id}});
    int ultima = 0;
    TKyVizoLugarCamaMotorista* cama = nullptr;
    for (; !q->Eof(); q->Next()) {
        const int id = q->FieldByName("Id").AsInteger();
        // A new bed starts when the id changes, which works because the rows are sorted by bed.
        // The null test starts the first bed whatever its id is.
        if (!cama || id != ultima) {
            cama = FCamaMotoristaLista.Add();
            cama->Poltrona = q->FieldByName("Poltrona").AsInteger();
            ultima = id;
        }
        // A bed with no stretch keeps an empty itinerary, which CalcularSituacoes reads as taken
        // for the whole trip.
        if (!q->FieldByName("Trecho_Id").IsNull()) {
            TKyVizoLugarItinerario* t = cama->ItinerarioLista.Add();
            t->Embarque = q->FieldByName("Embarque_Codigo").AsString();
            t->Desembarque = q->FieldByName("Desembarque_Codigo").AsString();
        }
    }
}

// Loads the seats set aside by type, from the trip or from the schedule, in two reads: first the
// types with their quantities, then the seat numbers, which are matched to the types in memory.
void TKyVizoLugar::CarregarPoltronasEspeciais()
{
    FPoltronaEspecialLista.Clear();
    SqlConnection& c = RequireConnection(Connection);
    const bool viagem = FViagem_Id != 0;
    // A table or column name cannot be a bound value, so these two are placed in the text of the
    // queries. They come from the literals here, and the ids and the agency still go in as binds.
    const QString tabela =
        viagem ? QStringLiteral("ViagemPoltronaEspecial") : QStringLiteral("HorarioPoltronaEspecial");
    const QString dono = viagem ? QStringLiteral("Viagem_Id") : QStringLiteral("Horario_Id");
    const SqlBinds chave = {{"Id", viagem ? FViagem_Id : FHorario_Id}};
    auto tipos = KyOpenQuery(c,
                             QStringLiteral(R"(
        SELECT %1.Tipo, %1.Quantidade,
               IF(%1.Tipo = "Ação promocional",
                  Func_VendaBilheteFrequencia(VendaBilhete.Id, :Viagem_Data, :Agencia_Codigo), 1) AS VendaBilheteVigente,
               TipoBilhete.Codigo AS TipoBilhete_Codigo, TipoBilhete.Descricao AS TipoBilhete_Descricao
          FROM %1
          LEFT JOIN VendaBilhete ON VendaBilhete.Id = %1.VendaBilhete_Id
          LEFT JOIN TipoBilhete ON TipoBilhete.Id = VendaBilhete.TipoBilhete_Id
         WHERE %1.%2 = :Id
         ORDER BY %1.Tipo, %1.Id)")
                                 .arg(tabela, dono),
                             {{"Id", viagem ? FViagem_Id : FHorario_Id},
                              {"Viagem_Data", DataViagem, ftDateTime},
                              {"Agencia_Codigo", Agencia}});
    if (tipos->IsEmpty())
        return;
    // The seat numbers of all types are read together, limited to those whose Plataforma is
    // "Agência" or "Ambos". The pointer stays null when they are not read.
    std::unique_ptr<TKyZReadOnlyQuery> numeros;
    if (tipos->FieldByName("Quantidade").AsInteger() > 0)
        numeros = KyOpenQuery(c,
                              QStringLiteral(R"(
            SELECT %1.Tipo, %1Numero.Poltrona, TipoBilhete.Codigo AS TipoBilhete_Codigo,
                   TipoBilhete.Descricao AS TipoBilhete_Descricao
              FROM %1Numero
              JOIN %1 ON %1.Id = %1Numero.%1_Id
              LEFT JOIN VendaBilhete ON VendaBilhete.Id = %1.VendaBilhete_Id
              LEFT JOIN TipoBilhete ON TipoBilhete.Id = VendaBilhete.TipoBilhete_Id
             WHERE %1.%2 = :Id AND %1Numero.Plataforma IN ("Agência", "Ambos")
             ORDER BY %1.Tipo, %1Numero.Poltrona)")
                                  .arg(tabela, dono),
                              chave);
    for (; !tipos->Eof(); tipos->Next()) {
        // The first query gives 1 to every type except the promotional one, for which a database
        // function decides by ticket sale, travel date and agency. A promotion that does not
        // answer 1 is left out, and its seats are not set aside.
        if (tipos->FieldByName("VendaBilheteVigente").AsInteger() != 1)
            continue;
        TKyVizoLugarPoltronaEspecial* e = FPoltronaEspecialLista.Add();
        e->Tipo = tipos->FieldByName("Tipo").AsString();
        e->Quantidade = tipos->FieldByName("Quantidade").AsInteger();
        const QString descricao = tipos->FieldByName("TipoBilhete_Descricao").AsString();
        const bool promocional = TextEquals(e->Tipo, QStringLiteral("Ação promocional"));
        // The entry was already added, so its quantity can still be found by type even though it
        // has no seat numbers.
        if (!numeros)
            continue;
        // The same result is scanned again from its first row for each type. Matching on the
        // ticket description as well as the type keeps two promotions apart: with descriptions X
        // and Y, each entry receives its own seats.
        for (numeros->First(); !numeros->Eof(); numeros->Next()) {
            if (!TextEquals(numeros->FieldByName("Tipo").AsString(), e->Tipo)
                || !TextEquals(numeros->FieldByName("TipoBilhete_Descricao").AsString(), descricao))
                continue;
            // The number is kept as text and converted when CalcularSituacoes looks the seat up.
            e->Poltrona.append(numeros->FieldByName("Poltrona").AsString());
            if (promocional && !descricao.isEmpty()) {
                e->TipoBilhete_Codigo = numeros->FieldByName("TipoBilhete_Codigo").AsString();
                e->TipoBilhete_Descricao = numeros->FieldByName("TipoBilhete_Descricao").AsString();
            }
        }
    }
}

// Tells whether a marking takes up part of the requested stretch. Ends that merely touch do not
// overlap, so a seat vacated at a stop can be used from that stop. With stops A, B, C, D and a
// request from B to D, which is 1 to 3, a marking from A to B fails because 1 < 1 is false, and
// one from C to D overlaps.
bool TKyVizoLugar::Sobrepoe(const QString& MarcacaoEmbarque, const QString& MarcacaoDesembarque) const
{
    const int a = FSeccLista.PosicaoCodigo(Embarque);
    const int b = FSeccLista.PosicaoCodigo(Desembarque);
    int c = FSeccLista.PosicaoCodigo(MarcacaoEmbarque);
    int d = FSeccLista.PosicaoCodigo(MarcacaoDesembarque);
    // A marking whose boarding stop is not in the list counts from the first stop, and one whose
    // alighting stop is not there counts to the last. With neither known it holds the seat for the
    // whole line. The requested stretch gets no such default.
    if (c < 0)
        c = 0;
    if (d < 0)
        d = FSeccLista.Count() - 1;
    return c < d && c < b && a < d;
}

// Gives each seat its state in four passes whose order sets who wins: markings, driver beds,
// special seats, quotas. A bed overrides whatever the markings gave. The last two claim seats that
// are still free, so a seat that is both special and in a quota ends as special.
void TKyVizoLugar::CalcularSituacoes()
{
    TKyVizoLugarVizoPoltronaItemLista& itens = FVizoPoltrona.ItemLista;
    for (int i = 0; i < itens.Count(); ++i)
        itens.GetItem(i)->Situacao = mlLivre;

    // The digital agencies, read once for the run.
    QSet<QString> digitais;
    {
        auto q = KyOpenQuery(RequireConnection(Connection), QStringLiteral(R"(
            SELECT Seccionamento.Codigo
              FROM Parametro
              JOIN ParametroSeccionamento ON ParametroSeccionamento.Parametro_Id = Parametro.Id
              JOIN Seccionamento ON Seccionamento.Id = ParametroSeccionamento.Seccionamento_Id
             WHERE Parametro.Nome = "AgenciaDigital")"));
        for (; !q->Eof(); q->Next())
            digitais.insert(q->FieldAt(0).AsString());
    }

    // Covers the loaded markings; the placeholder ones are appended by the passes below, after
    // this loop has ended.
    const int carregadas = FMarcacaoLista.Count();
    for (int i = 0; i < carregadas; ++i) {
        const TKyVizoLugarMarcacao* m = FMarcacaoLista.GetItem(i);
        // A marking on a seat that is not in the map, perhaps removed for this stretch, changes no
        // state but stays in the list. A seat already at mlVendida is final, and later markings
        // skip it.
        TKyVizoLugarVizoPoltronaItem* p = itens.Buscar(m->Poltrona);
        if (!p || p->Situacao == mlVendida)
            continue;
        // Any marking takes the seat out of mlLivre, even one on another stretch. So mlLivre means
        // unmarked on the whole trip, and a grade means occupied somewhere else.
        // CarregarAproveitamento may later raise this lowest grade.
        if (p->Situacao == mlLivre)
            p->Situacao = mlAprovMinimo;
        if (m->Tipo == mlIgnorar || !Sobrepoe(m->Embarque, m->Desembarque))
            continue;
        const QString& tipo = m->Bilhete.Tipo;
        // A reservation can be offered again when it covers exactly the requested stretch and
        // belongs to this agency or to a digital one. An overlap that is not the same stretch
        // gives mlResNaoDisp, even for the agency that made it.
        const bool mesmoTrecho = m->Embarque == Embarque && m->Desembarque == Desembarque;
        TKyVizoLugarPoltronaSituacao nova;
        // The ticket type is tested before the kind of marking, so a reservation with one of these
        // types gets the passenger's state too. The plain sale and the reservation states are
        // reached when none of them matches.
        if (tipo == QLatin1String("11"))
            nova = m->Bilhete.TipoExtra == QLatin1String("5") ? mlPassAcoesPromocionais : mlPassIdoso;
        else if (tipo == QLatin1String("10"))
            nova = mlPassJovem;
        else if (tipo == QLatin1String("06"))
            nova = mlPassDeficiente;
        else if (m->Tipo == mlVenda)
            nova = mlVendida;
        else if (m->Bilhete.TipoALP == 1)
            nova = mlALPReserva;
        else if (mesmoTrecho && (m->Agencia == Agencia || digitais.contains(m->Agencia)))
            nova = mlResDisp;
        else
            nova = mlResNaoDisp;
        // A seat sold on the stretch stays sold whatever marking follows: a reservation must not
        // offer it again.
        if (Vendida(p->Situacao) && nova == mlResDisp)
            continue;
        // Among states other than mlVendida the later marking replaces the earlier one, so the
        // order of the list counts: mlPassIdoso followed by another agency's overlapping
        // reservation ends as mlResNaoDisp.
        p->Situacao = nova;
    }

    // Adds a marking with no ticket behind it, so that a seat held by a bed, a special type or a
    // quota shows in the list with a text saying why. It sets no stretch, and the agency is filled
    // for quotas alone.
    auto pseudo = [this](int poltrona, const QString& nome, const QString& agencia) {
        TKyVizoLugarMarcacao* m = FMarcacaoLista.Add();
        m->Poltrona = poltrona;
        m->Tipo = mlReserva;
        m->Passageiro.Nome = nome;
        m->Agencia = agencia;
    };

    for (int i = 0; i < FCamaMotoristaLista.Count(); ++i) {
        const TKyVizoLugarCamaMotorista* cama = FCamaMotoristaLista.GetItem(i);
        TKyVizoLugarVizoPoltronaItem* p = itens.Buscar(cama->Poltrona);
        if (!p)
            continue;
        // A bed used on another stretch leaves the seat with the lowest grade, in the same way as
        // a marking elsewhere on the trip.
        if (p->Situacao == mlLivre)
            p->Situacao = mlAprovMinimo;
        const QString nome = QStringLiteral("POLTRONA PARA MOTORISTA");
        if (cama->ItinerarioLista.Count() == 0) {
            p->Situacao = mlCamaMotorista;
            pseudo(cama->Poltrona, nome, QString());
            continue;
        }
        // Each stretch that overlaps the request adds its own placeholder, so a bed with two such
        // stretches appears twice in the list.
        for (int t = 0; t < cama->ItinerarioLista.Count(); ++t) {
            const TKyVizoLugarItinerario* trecho = cama->ItinerarioLista.GetItem(t);
            if (Sobrepoe(trecho->Embarque, trecho->Desembarque)) {
                p->Situacao = mlCamaMotorista;
                pseudo(cama->Poltrona, nome, QString());
            }
        }
    }

    for (int i = 0; i < FPoltronaEspecialLista.Count(); ++i) {
        const TKyVizoLugarPoltronaEspecial* e = FPoltronaEspecialLista.GetItem(i);
        const bool promocional = TextEquals(e->Tipo, QStringLiteral("Ação promocional"));
        const bool mulher = TextEquals(e->Tipo, QStringLiteral("Espaço mulher"));
        for (const QString& numero : e->Poltrona) {
            TKyVizoLugarVizoPoltronaItem* p = itens.Buscar(StrToInt(numero));
            if (!p)
                continue;
            // A seat that already has a marking, on whatever stretch, is not given the special
            // state or a placeholder.
            if (p->Situacao == mlLivre) {
                p->Situacao = SituacaoEspecial(e->Tipo);
                if (promocional) {
                    // The ticket type of the promotion is kept on the seat itself, as the state
                    // alone does not tell which promotion holds it.
                    p->TipoVendaBilhete = e->TipoBilhete_Codigo;
                    pseudo(p->Numero, QStringLiteral("POLTRONA ") + e->TipoBilhete_Descricao.toUpper(), QString());
                } else {
                    pseudo(p->Numero, QStringLiteral("POLTRONA PARA ") + RemoveAccents(e->Tipo.toUpper()), QString());
                }
            }
            // The women's space also claims seats marked on another stretch, where the other types
            // leave the grade in place. No placeholder is added in this case.
            if (mulher && Graduada(p->Situacao))
                p->Situacao = mlEspacoMulher;
        }
    }

    for (int i = 0; i < FCotaLista.Count(); ++i) {
        const TKyVizoLugarCota* cota = FCotaLista.GetItem(i);
        TKyVizoLugarVizoPoltronaItem* p = itens.Buscar(cota->Poltrona);
        // Quotas come last and take seats that are free on the whole trip: a grade, a bed or a
        // special state keeps the quota out.
        if (!p || p->Situacao != mlLivre)
            continue;
        p->Situacao = mlCota;
        pseudo(cota->Poltrona, cota->Nome, cota->Codigo);
    }
}

// Replaces the lowest grade given by CalcularSituacoes with the one the database works out for the
// requested stretch. A seat at mlAprovMinimo whose row says mlAprovBom becomes mlAprovBom.
void TKyVizoLugar::CarregarAproveitamento()
{
    SqlConnection& c = RequireConnection(Connection);
    // The select below reads from the name of the procedure, so the call has to come first and go
    // through the same connection.
    KyExecSQL(c, QStringLiteral("CALL Proc_ConsAproveitamentoPoltrona2(:Viagem_id, :CodOrigem, :CodDestino)"),
              {{"Viagem_id", FViagem_Id}, {"CodOrigem", Embarque}, {"CodDestino", Desembarque}});
    auto q = KyOpenQuery(c, QStringLiteral("select * from Proc_ConsAproveitamentoPoltrona2"));
    // The text is put in upper case to match the literals below. If a seat comes in more than one
    // row, emplace keeps the first.
    std::map<int, QString> classificacao;
    for (; !q->Eof(); q->Next())
        classificacao.emplace(q->FieldByName("Poltrona").AsInteger(),
                              q->FieldByName("Classificacao").AsString().toUpper());
    TKyVizoLugarVizoPoltronaItemLista& itens = FVizoPoltrona.ItemLista;
    const int maior = itens.MaiorNumero();
    for (int n = 1; n <= maior; ++n) {
        TKyVizoLugarVizoPoltronaItem* p = itens.Buscar(n);
        // Free, sold, reserved and special seats are passed over, so this step can change how good
        // a seat is but not whether it is taken.
        if (!p || !Graduada(p->Situacao))
            continue;
        const auto achado = classificacao.find(n);
        // A seat without a row keeps its grade, as does one whose text matches none of the four
        // names.
        if (achado == classificacao.end())
            continue;
        if (achado->second == QLatin1String("MLAPROVMINIMO"))
            p->Situacao = mlAprovMinimo;
        else if (achado->second == QLatin1String("MLAPROVMEDIO"))
            p->Situacao = mlAprovMedio;
        else if (achado->second == QLatin1String("MLAPROVBOM"))
            p->Situacao = mlAprovBom;
        else if (achado->second == QLatin1String("MLAPROVOTIMO"))
            p->Situacao = mlAprovOtimo;
    }
}

// Counts the seats that are free or merely graded. Reservations the agency may use and special
// seats are not included, although Disponivel accepts them.
int TKyVizoLugar::QuantidadePoltronaLivre() const
{
    int livres = 0;
    const TKyVizoLugarVizoPoltronaItemLista& itens = FVizoPoltrona.ItemLista;
    for (int i = 0; i < itens.Count(); ++i)
        if (itens.GetItem(i)->Situacao == mlLivre || Graduada(itens.GetItem(i)->Situacao))
            ++livres;
    return livres;
}

// Tells whether selling the seat on the requested stretch would leave no gap beside it. Each side
// must touch the end of the line or another marking of the same seat. With stops A, B, C, D and a
// request from B to C, markings from A to B and from C to D give true, and the first alone gives
// false.
bool TKyVizoLugar::AprovIdeal(int Poltrona) const
{
    const int a = FSeccLista.PosicaoCodigo(Embarque);
    const int b = FSeccLista.PosicaoCodigo(Desembarque);
    const int ultima = FSeccLista.Count() - 1;
    bool inicio = a == 0;
    bool fim = b == ultima;
    // A request for the whole line leaves no gap in any seat, so the markings need not be read.
    // Whether the seat is taken is not tested here.
    if (inicio && fim)
        return true;
    for (int i = 0; i < FMarcacaoLista.Count(); ++i) {
        const TKyVizoLugarMarcacao* m = FMarcacaoLista.GetItem(i);
        if (m->Poltrona != Poltrona)
            continue;
        if (m->Desembarque == Embarque)
            inicio = true;
        if (m->Embarque == Desembarque)
            fim = true;
    }
    return inicio && fim;
}

// Writes the result as one text of fixed columns: VIZO, two digits for the highest seat, 100
// places for the seat letters, &, the markings, |, 120 places for the message and two digits for
// the free seats. A change in any width moves what follows it.
QString TKyVizoLugar::RetornoZVD() const
{
    const TKyVizoLugarVizoPoltronaItemLista& itens = FVizoPoltrona.ItemLista;
    // The highest seat is written with two digits, so seats above 99 are left out of the letters
    // and of the free count.
    const int n = std::min(itens.MaiorNumero(), 99);
    QString situacoes;
    int livres = 0;
    for (int numero = 1; numero <= n; ++numero) {
        const TKyVizoLugarVizoPoltronaItem* p = itens.Buscar(numero);
        // A number missing from the map still takes a place, with the same letter as a quota, so
        // the letter at position n is that of seat n. Without it a map with seats 1, 2 and 4 would
        // show seat 4 in the third place.
        situacoes += p ? Letra(p->Situacao) : QLatin1Char('C');
        if (p && (p->Situacao == mlLivre || Graduada(p->Situacao)))
            ++livres;
    }
    QString marcacoes;
    for (int i = 0; i < FMarcacaoLista.Count(); ++i) {
        const TKyVizoLugarMarcacao* m = FMarcacaoLista.GetItem(i);
        // For a reservation, the columns of ticket series and model carry the travel time and
        // date. Both formats fill their columns exactly, at 5 and 10 characters, so the record
        // keeps its layout.
        const bool reserva = TextContains(QStringLiteral("RESERVA"), m->Bilhete.Modelo);
        marcacoes +=
            IntToStrZero(m->Poltrona, 2) + PadRight(m->Embarque, 4) + PadRight(m->Desembarque, 4)
            + PadRight(RemoveAccents(m->Passageiro.Nome.left(11)), 11) + PadRight(m->Bilhete.Numero, 10)
            + PadRight(reserva ? FormatDateTime(QStringLiteral("hh:nn"), m->HoraViagem) : m->Bilhete.Serie, 5)
            + PadRight(reserva ? FormatDateTime(QStringLiteral("dd/mm/yyyy"), m->DataViagem) : m->Bilhete.Modelo, 10)
            + FormatarHora(false, m->HoraViagem);
    }
    // The & divides the seat letters from the markings, so one inside a name or ticket must not
    // remain. Swapping one character for another keeps the column widths. The message is joined
    // afterwards and is not changed.
    marcacoes.replace(QLatin1Char('&'), QLatin1Char('-'));
    return QStringLiteral("VIZO") + IntToStrZero(n, 2) + PadRight(situacoes, 100) + QLatin1Char('&') + marcacoes
           + QLatin1Char('|') + PadRight(Mensagem, 120) + IntToStrZero(livres, 2);
}

/*
 * Sets gravity at the start and, before the members are destroyed, empties the pair cache and
 * detaches the remaining constraints.
 */
#include "platform/physics/bullet_world.h"

namespace topple {

BulletWorld::BulletWorld() { world.setGravity(btVector3(0.0f, -9.81f, 0.0f)); }

BulletWorld::~BulletWorld() {
  btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
  btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
  while (pairs.size() > 0) {
    const btBroadphasePair& last = pairs[pairs.size() - 1];
    cache->removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, &dispatcher);
  }
  // Runs backwards so that a removal doesn't shift an index still to be visited.
  for (int i = world.getNumConstraints() - 1; i >= 0; --i) world.removeConstraint(world.getConstraint(i));
}

}  // namespace topple
